#include "ending_art.h"

#include <cmath>

#include "figure.h"
#include "palette.h"
#include "rng.h"

namespace assetgen {

namespace {

constexpr int kW = 120, kH = 80, kScale = 4;  // art pixels, then 4x

// A vertical sky gradient in dithered bands.
void Sky(Image& img, const std::vector<Rgba>& bands, int height) {
    static const int m[2][2] = {{0, 2}, {3, 1}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < kW; ++x) {
            const float f = static_cast<float>(y) / height * (bands.size() - 1);
            int i = static_cast<int>(f);
            const float frac = f - i;
            if (frac * 4 > m[y & 1][x & 1] + 0.5f)
                ++i;
            img.Set(x, y, bands[std::min<size_t>(i, bands.size() - 1)]);
        }
}

}  // namespace

Image GoodEndingPicture() {
    Image img(kW, kH, pal::kBlack);
    Sky(img, {Hex(0x3a2a6a), Hex(0x8a3a7a), Hex(0xe05a4a), Hex(0xf6a232), Hex(0xfff27a)}, kH);
    // Sun and its rays behind the hero.
    for (int i = 0; i < 12; ++i) {
        const float a = i * 3.14159f / 6;
        img.FillPolygon({60, 34, 60 + 90 * std::cos(a - 0.1f), 34 + 90 * std::sin(a - 0.1f),
                         60 + 90 * std::cos(a + 0.1f), 34 + 90 * std::sin(a + 0.1f)},
                        Rgba{255, 250, 200, 60});
    }
    img.FillEllipse(60, 34, 18, 18, Rgba{255, 250, 210, 120});
    img.FillEllipse(60, 34, 13, 13, Rgba{255, 252, 230, 220});
    // Far roofs of the town.
    Rng rng(5);
    for (int x = 0; x < kW;) {
        const int w = 8 + rng.Below(10), h = 6 + rng.Below(10);
        img.FillRect(x, 62 - h, w, h + 20, Hex(0x4a2a4a));
        img.FillRect(x + 2, 64 - h, 2, 2, Hex(0xf6c232));
        x += w + 1;
    }
    // The heap: a mound of gold built from many small coins.
    img.FillPolygon({0, 80, 14, 68, 40, 58, 60, 54, 80, 58, 106, 68, 120, 80}, pal::kGold.dark);
    for (int k = 0; k < 420; ++k) {
        const float x = rng.Unit() * kW;
        const float top = x < 60 ? 68 - (x - 14) * 14 / 46.0f : 54 + (x - 60) * 14 / 46.0f;
        const float y = std::max(top, 54.0f) + rng.Unit() * (kH - std::max(top, 54.0f));
        if (y < top - 0.5f)
            continue;
        const Ramp& r = k % 5 == 0 ? pal::kSilver : pal::kGold;
        img.FillEllipse(x + 0.5f, y + 0.8f, 3.2f, 1.9f, pal::kGoldDeep);
        img.ShadeEllipse(x, y, 3.0f, 1.6f, r);
    }
    // The hero, fists up, on top of it all.
    const Image hero = DrawFigure(HeroLook(), 0, 0, Pose::Cheer);
    img.Blit(hero, 60 - 32, 55 - 57);
    // Coins tossed into the air and sparkles.
    const int spots[][2] = {{14, 12}, {96, 10}, {28, 30}, {104, 32}, {84, 24}, {40, 14}};
    for (const auto& s : spots) {
        const float x = static_cast<float>(s[0]), y = static_cast<float>(s[1]);
        img.FillEllipse(x, y, 5, 5, pal::kInk);
        img.FillEllipse(x, y, 4, 4, pal::kGold.dark);
        img.ShadeEllipse(x - 0.5f, y - 0.5f, 3.2f, 3.2f, pal::kGold);
        img.FillRect(s[0] - 1, s[1] - 2, 1, 3, pal::kGoldDeep);
    }
    for (int k = 0; k < 14; ++k) {
        const int x = rng.Below(kW), y = rng.Below(60);
        img.Set(x, y, pal::kWhite);
        img.Set(x - 1, y, Rgba{255, 255, 255, 140});
        img.Set(x + 1, y, Rgba{255, 255, 255, 140});
        img.Set(x, y - 1, Rgba{255, 255, 255, 140});
        img.Set(x, y + 1, Rgba{255, 255, 255, 140});
    }
    return img.Upscale(kScale);
}

Image BadEndingPicture() {
    Image img(kW, kH, pal::kBlack);
    Sky(img, {Hex(0x0a0a1e), Hex(0x141a3a), Hex(0x22284e), Hex(0x2e3458)}, 56);
    Rng rng(9);
    for (int k = 0; k < 40; ++k)
        img.Set(rng.Below(kW), rng.Below(40), k % 4 ? Hex(0x8a8ab0) : pal::kWhite);
    img.FillEllipse(96, 12, 6, 6, Hex(0xe8e4c8));  // moon
    img.FillEllipse(99, 10, 5, 5, Hex(0x141a3a));
    // Block wall of the lot and the night street.
    for (int x = 0; x < kW; ++x)
        for (int y = 40; y < 56; ++y) {
            Rgba c = Hex(0x4a4c5c);
            if (y == 40)
                c = Hex(0x6a6c7c);
            if ((y - 41) % 5 == 4 || ((x + ((y - 41) / 5) * 4) % 8) == 7)
                c = Hex(0x34363f);
            img.Set(x, y, c);
        }
    img.FillRect(0, 56, kW, 24, Hex(0x2a2830));
    for (int x = 0; x < kW; x += 12)
        img.FillRect(x, 70, 6, 1, Hex(0x5a5860));
    // Street lamp and its pool of light.
    img.FillRect(20, 8, 2, 50, Hex(0x5a5c6a));
    img.FillRect(20, 8, 9, 2, Hex(0x5a5c6a));
    img.FillRect(26, 10, 5, 2, Hex(0xfff8c0));
    img.FillPolygon({26, 12, 31, 12, 52, 76, 4, 76}, Rgba{255, 248, 190, 40});
    img.FillEllipse(28, 70, 24, 6, Rgba{255, 248, 190, 50});
    // The patrol car's light spills in from the right.
    for (int r = 30; r > 0; r -= 6)
        img.FillEllipse(122, 46, static_cast<float>(r), r * 0.8f, Rgba{230, 40, 50, 36});
    img.FillRect(112, 42, 8, 4, Hex(0xff4a4a));
    img.FillRect(112, 42, 8, 1, Hex(0xffc0c0));
    // The officer leads; the hero follows with his head down and hands cuffed.
    const Image hero = DrawFigure(HeroLook(), 3, 0, Pose::Cuffed);
    const Image officer = DrawFigure(PoliceLook(), 3, 2);
    img.Blit(hero, 46 - 32, 74 - 57);
    img.Blit(officer, 80 - 32, 74 - 57);
    // The rope from the cuffs to the officer's hand.
    img.Line(53, 60, 60, 63, Hex(0xd8d0b0));
    img.Line(60, 63, 70, 61, Hex(0xd8d0b0));
    // A single coin left behind on the road.
    img.FillEllipse(8, 74, 2.5f, 1.3f, pal::kGold.dark);
    img.Set(7, 73, pal::kGold.light);
    return img.Upscale(kScale);
}

}  // namespace assetgen
