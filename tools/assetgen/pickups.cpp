/*
 * Draws the spinning coin and the punch burst as strips of equal cells. TurnedCoin paints one 32 ×
 * 32 coin at a given rotation. CoinSheet lays out 16 turns, and CoinFace reuses the unturned coin.
 * PunchFrame draws frame k of ten, scaling a ring, spikes, core and sparks by k, and PunchSheet
 * strings the frames together with one shared spark generator.
 */
#include "pickups.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "rng.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// The yen mark on the face and a five-point star on the back, 7 x 9.
const char* const kYen[9] = {"X.....X", ".X...X.", "..X.X..", "XXXXXXX", "...X...",
                             "XXXXXXX", "...X...", "...X...", "...X..."};
const char* const kStar[9] = {"...X...", "...X...", "..XXX..", "XXXXXXX", ".XXXXX.",
                              "..XXX..", ".XX.XX.", ".X...X.", "X.....X"};

// One coin turned by `angle` about its vertical axis.
Image TurnedCoin(float angle) {
    Image img(32, 32);
    const float cx = 16, cy = 16, r = 12;
    const float c = std::cos(angle), s = std::sin(angle);
    const float w = std::max(1.5f, r * std::fabs(c));
    const float edge = 3.0f * s;  // the milled rim shows beside the face
    // Rim: a dark band on the side the coin is turning away from.
    for (int k = 0; k <= 6; ++k) {
        // Seven ellipses step sideways from the face out to 3·sin(angle) pixels, alternating
        // kGoldDeep and kGold.dark, so the striped rim shows on one side.
        const float t = k / 6.0f;
        img.FillEllipse(cx + edge * t, cy, w, r, k % 2 ? pal::kGold.dark : pal::kGoldDeep);
    }
    // In the sheet, steps of 22.5° make only frames 4 and 12 (cos 0) edge-on. Frame 3, at 67.5°,
    // has cos 0.38 and still draws a face.
    if (std::fabs(c) < 0.2f) {
        // Edge-on: a thin milled bar.
        img.FillRect(static_cast<int>(cx - 2), 4, 4, 24, pal::kGold.dark);
        img.FillRect(static_cast<int>(cx - 1), 4, 1, 24, pal::kGold.light);
        for (int y = 6; y < 27; y += 3)
            img.FillRect(static_cast<int>(cx - 2), y, 4, 1, pal::kGoldDeep);
    } else {
        img.ShadeEllipse(cx, cy, w, r, pal::kGold);
        // Raised inner ring.
        const float iw = w * 0.72f, ir = r * 0.72f;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = (x + 0.5f - cx) / iw, dy = (y + 0.5f - cy) / ir;
                const float d = dx * dx + dy * dy;
                if (d > 0.86f && d <= 1.0f)
                    img.Set(x, y, (dx + dy) < 0 ? pal::kGold.dark : pal::kGold.light);
            }
        // Emblem, squeezed with the turn; mirrored when the back shows.
        const char* const* glyph = c >= 0 ? kYen : kStar;
        for (int gy = 0; gy < 9; ++gy)
            for (int gx = 0; gx < 7; ++gx) {
                if (glyph[gy][gx] != 'X')
                    continue;
                const float fx = (gx - 3) * std::fabs(c);
                // Columns spread about the centre by |cos|. Facing the viewer, gx 0..6 land on x
                // 13..19; at 67.5° they crowd into x 14..17. Each pixel also gets a lighter one to
                // its right, and the rows run from y 11 to 19.
                const int x = static_cast<int>(std::lround(cx - 0.5f + fx));
                img.Set(x, 12 + gy - 1, pal::kGoldDeep);
                img.Set(x + 1, 12 + gy - 1, Mix(pal::kGold.base, pal::kGoldDeep, 0.4f));
            }
    }
    img.Outline(pal::kInk);
    // Glint when the face catches the light.
    if (c > 0.9f) {
        img.Set(10, 8, pal::kWhite);
        img.Set(9, 9, pal::kWhite);
        img.Set(10, 9, pal::kWhite);
        img.Set(11, 9, pal::kWhite);
        img.Set(10, 10, pal::kWhite);
    }
    return img;
}

}  // namespace

Image CoinSheet() {
    Image img(512, 32);
    for (int k = 0; k < 16; ++k)
        img.Blit(TurnedCoin(k * 2 * kPi / 16), k * 32, 0);
    return img;
}

Image CoinFace(int size) {
    const Image coin = TurnedCoin(0);
    // Smaller sizes are a centred crop of the 32-pixel cell: size 20 takes x and y from 6 to 25.
    return size >= 32 ? coin : coin.Crop(16 - size / 2, 16 - size / 2, size, size);
}

namespace {

Image PunchFrame(int k, Rng& sparkSeed) {
    Image img(128, 128);
    const float cx = 64, cy = 64;
    const float t = k / 9.0f;  // 0 .. 1 over the ten frames
    // Full strength for frames 0–2, then falling by 1/7 per frame to 1/7 at frame 9.
    const float fade = k < 3 ? 1.0f : 1.0f - (k - 3) / 7.0f;
    auto alpha = [&](float a) {
        return static_cast<uint8_t>(std::clamp(a * fade, 0.0f, 1.0f) * 255);
    };

    // Shock ring racing outwards.
    const float ring = 10 + 48 * std::sqrt(t);
    const float thick = std::max(1.5f, 7 * (1 - t));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (std::fabs(d - ring) <= thick) {
                const Rgba c = Mix(Hex(0xfff27a), Hex(0xff6a2a), t);
                img.Set(x, y, Rgba{c.r, c.g, c.b, alpha(0.9f)});
            }
        }
    // Star of eight spikes, long early, gone by the end.
    const float spike = (k <= 3 ? 24 + k * 13.0f : 63 - (k - 3) * 10.0f);
    if (spike > 4) {
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4 + kPi / 8;
            const float len = spike * (i % 2 ? 0.65f : 1.0f);
            const float w = 4.5f * (1 - t * 0.6f);
            std::vector<float> tri = {cx + std::cos(a + 1.57f) * w, cy + std::sin(a + 1.57f) * w,
                                      cx + std::cos(a) * len,       cy + std::sin(a) * len,
                                      cx + std::cos(a - 1.57f) * w, cy + std::sin(a - 1.57f) * w};
            const Rgba outer = Mix(Hex(0xffb02a), Hex(0xe02a2a), t);
            img.FillPolygon(tri, Rgba{outer.r, outer.g, outer.b, alpha(1.0f)});
            for (size_t j = 0; j < tri.size(); j += 2) {
                tri[j] = cx + (tri[j] - cx) * 0.6f;
                tri[j + 1] = cy + (tri[j + 1] - cy) * 0.6f;
            }
            img.FillPolygon(tri, Rgba{255, 248, 200, alpha(1.0f)});
        }
    }
    // White-hot core.
    const float core = k <= 2 ? 12 + k * 4.0f : std::max(0.0f, 20 - (k - 2) * 4.0f);
    if (core > 0) {
        img.FillEllipse(cx, cy, core + 3, core + 3, Rgba{255, 200, 60, alpha(0.9f)});
        img.FillEllipse(cx, cy, core, core, Rgba{255, 255, 240, alpha(1.0f)});
    }
    // Sparks flying out on fixed paths.
    Rng rng = sparkSeed;
    for (int i = 0; i < 14; ++i) {
        const float a = rng.Unit() * 2 * kPi;
        const float speed = 0.6f + rng.Unit() * 0.5f;
        const float d = 14 + 52 * t * speed + 4;
        const float size = std::max(0.0f, 3.2f * (1 - t) + 0.6f);
        // Every third spark (i = 0, 3, …, 12) is white.
        const Rgba c = i % 3 ? Hex(0xffd23a) : pal::kWhite;
        if (k >= 1)
            img.FillRect(static_cast<int>(cx + std::cos(a) * d - size / 2),
                         static_cast<int>(cy + std::sin(a) * d - size / 2),
                         static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)),
                         Rgba{c.r, c.g, c.b, alpha(1.0f)});
    }
    return img;
}

}  // namespace

Image PunchSheet() {
    Image img(1280, 128);
    Rng sparks(77);
    for (int k = 0; k < 10; ++k)
        img.Blit(PunchFrame(k, sparks), k * 128, 0);
    return img;
}

}  // namespace assetgen
