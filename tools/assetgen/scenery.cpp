#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "palette.h"
#include "rng.h"

namespace assetgen {

namespace {

// Value noise on a lattice that wraps, so the texture tiles.
class PeriodicNoise {
  public:
    PeriodicNoise(int cellsX, int cellsY, uint64_t seed)
        : cx_(cellsX), cy_(cellsY), v_(cellsX * cellsY) {
        Rng rng(seed);
        for (float& f : v_)
            f = rng.Unit();
    }
    // u, v in lattice units; wraps at cellsX, cellsY.
    float At(float u, float v) const {
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        float fx = u - x0, fy = v - y0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto g = [&](int x, int y) {
            return v_[((y % cy_ + cy_) % cy_) * cx_ + ((x % cx_ + cx_) % cx_)];
        };
        const float a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
        const float b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }

  private:
    int cx_, cy_;
    std::vector<float> v_;
};

// 4x4 ordered-dither threshold in [0, 1).
float Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

// Draws something nine times around a tile so anything crossing an edge
// comes back in on the other side.
void Wrapped(const Image& tile, const std::function<void(int, int)>& draw) {
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            draw(ox * tile.Width(), oy * tile.Height());
}

}  // namespace

Image GroundTile() {
    const int W = 240, H = 180;
    Image img(W, H);
    const PeriodicNoise big(6, 5, 11), mid(12, 9, 12), fine(40, 30, 13);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / H;
            const float n = 0.55f * big.At(u * 6, v * 5) + 0.3f * mid.At(u * 12, v * 9) +
                            0.15f * fine.At(u * 40, v * 30);
            // Three dirt tones with dithered transitions between them.
            const float d = Bayer(x, y) * 0.12f - 0.06f;
            Rgba c = pal::kDirt.base;
            if (n + d > 0.60f)
                c = pal::kDirt.light;
            if (n + d < 0.40f)
                c = pal::kDirt.dark;
            if (n + d < 0.27f)
                c = Mix(pal::kDirt.dark, pal::kDirtDeep, 0.5f);
            img.Set(x, y, c);
        }

    Rng rng(2024);
    // Cracks in the dry earth.
    for (int k = 0; k < 7; ++k) {
        float x = static_cast<float>(rng.Below(W)), y = static_cast<float>(rng.Below(H));
        float a = rng.Unit() * 6.283f;
        const int len = 10 + rng.Below(18);
        for (int i = 0; i < len; ++i) {
            img.SetWrapped(static_cast<int>(x), static_cast<int>(y), pal::kDirtDeep);
            img.SetWrapped(static_cast<int>(x) + 1, static_cast<int>(y) + 1,
                           Mix(pal::kDirt.light, pal::kDirt.base, 0.5f));
            a += rng.Signed() * 0.7f;
            x += std::cos(a);
            y += std::sin(a);
        }
    }
    // Pebbles and stones, lit from the top-left, with a small shadow.
    for (int k = 0; k < 46; ++k) {
        const int px = rng.Below(W), py = rng.Below(H);
        const float r = k < 6 ? 2.5f + rng.Unit() * 1.5f : 0.8f + rng.Unit() * 1.2f;
        Wrapped(img, [&](int ox, int oy) {
            img.FillEllipse(px + ox + 1.0f, py + oy + 1.0f, r + 0.5f, r * 0.75f + 0.5f,
                            Rgba{80, 56, 40, 110});
            img.ShadeEllipse(static_cast<float>(px + ox), static_cast<float>(py + oy), r + 0.3f,
                             r * 0.75f, pal::kPebble);
        });
    }
    // Tufts of dry weed.
    for (int k = 0; k < 12; ++k) {
        const int px = rng.Below(W), py = rng.Below(H);
        const int blades = 3 + rng.Below(3);
        for (int b = 0; b < blades; ++b) {
            const int dx = b - blades / 2, h = 2 + rng.Below(3);
            const Rgba c = b % 2 ? Hex(0x8a9a48) : Hex(0x6e7e3a);
            Wrapped(img, [&](int ox, int oy) {
                img.Line(px + ox + dx, py + oy, px + ox + dx * 2, py + oy - h, c);
            });
        }
    }
    return img;
}

namespace {

// A concrete block wall seen from the front, 32 wide, repeating every 32.
void WallFace(Image& img, int x0, int rows, bool cracked) {
    // Cap stone along the top.
    img.ShadeRect(x0, 0, 32, 6, pal::kConcrete);
    img.FillRect(x0, 5, 32, 1, pal::kConcrete.dark);
    for (int row = 0; row < 3; ++row) {
        const int y = 6 + row * 9;
        const int h = std::min(9, rows - y);
        const int shift = (row % 2) * 8;
        for (int b = -1; b < 2; ++b) {
            const int bx = x0 + shift + b * 16;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < 16; ++i) {
                    const int x = bx + i;
                    if (x < x0 || x >= x0 + 32)
                        continue;
                    Rgba c = pal::kConcrete.base;
                    if (i == 15 || j == h - 1 || j == 8)
                        c = pal::kMortar;
                    else if (j == 0 || i == 0)
                        c = pal::kConcrete.light;
                    else if (j == 7 || i == 14)
                        c = pal::kConcrete.dark;
                    else if (((x * 7 + j * 13) % 11) == 0)
                        c = Mix(pal::kConcrete.base, pal::kConcrete.dark, 0.5f);
                    img.Set(x, y + j, c);
                }
        }
    }
    img.FillRect(x0, rows - 1, 32, 1, pal::kInk);
    if (cracked) {
        img.Line(x0 + 20, 7, x0 + 17, 14, pal::kMortar);
        img.Line(x0 + 17, 14, x0 + 21, 22, pal::kMortar);
        img.FillRect(x0 + 3, 24, 5, 2, Hex(0x5a7a3a));  // moss
        img.FillRect(x0 + 4, 23, 2, 1, Hex(0x7a9a48));
    }
}

// The same wall seen from above along the sides: a cap stone between two
// strips of block face, repeating every 32 rows.
void WallTop(Image& img, int x0, int height, bool mossy) {
    for (int y = 0; y < height; ++y) {
        const int j = y % 32;
        for (int i = 0; i < 32; ++i) {
            Rgba c;
            if (i < 7 || i > 24) {
                // Block faces in running bond, darker away from the light.
                const int off = (i < 7) ? 0 : 8;
                const int jj = (j + off) % 16;
                c = i < 7 ? pal::kConcrete.base : pal::kConcrete.dark;
                if (jj == 15)
                    c = pal::kMortar;
                else if (jj == 0)
                    c = i < 7 ? pal::kConcrete.light : pal::kConcrete.base;
                if (i == 0 || i == 31)
                    c = pal::kInk;
            } else {
                c = pal::kConcrete.base;
                if (i == 7)
                    c = pal::kInk;
                else if (i == 8 || i == 9)
                    c = pal::kConcrete.light;
                else if (i == 23 || i == 24)
                    c = pal::kConcrete.dark;
                if (j == 31 && i > 7)
                    c = pal::kMortar;
                if (i == 24 && j != 31)
                    c = Mix(pal::kConcrete.dark, pal::kInk, 0.4f);
            }
            img.Set(x0 + i, y, c);
        }
        if (mossy && (j % 32 == 10 || j % 32 == 11))
            img.FillRect(x0 + 11, y, 4, 1, Hex(0x5a7a3a));
    }
}

}  // namespace

Image FenceSheet() {
    Image img(192, 192);
    WallFace(img, 0, 32, false);   // 0: top and bottom edges
    WallTop(img, 32, 192, false);  // 1: left and right edges
    WallFace(img, 64, 32, true);   // 2: cracked, mossy face
    WallTop(img, 96, 192, true);   // 3: mossy top
    // 4: a corner pillar, 5: a full-height wall face.
    img.ShadeRect(128 + 2, 0, 28, 32, pal::kConcrete);
    img.ShadeRect(128 + 4, 2, 24, 28, pal::kConcrete);
    img.FillRect(128 + 2, 31, 28, 1, pal::kInk);
    for (int k = 0; k < 6; ++k)
        WallFace(img, 160, 192 - k * 32, k == 3);
    return img;
}

namespace {

// Tone of a concrete pipe across its axis: t = 0 on the lit edge, 1 on the
// shaded edge, with dithered bands.
Rgba PipeTone(float t, int x, int y) {
    const float d = t + (Bayer(x, y) - 0.5f) * 0.12f;
    if (d < 0.22f)
        return pal::kClay.light;
    if (d < 0.62f)
        return pal::kClay.base;
    if (d < 0.9f)
        return pal::kClay.dark;
    return Mix(pal::kClay.dark, pal::kInk, 0.4f);
}

// One 32 x 32 piece of a pipe lying left to right; part 0 left end,
// 1 middle, 2 right end. The vertical pipe is the same drawing turned.
Image PipePiece(int part) {
    Image img(32, 32);
    const int top = 4, bottom = 27;
    const int x0 = part == 0 ? 5 : 0, x1 = part == 2 ? 26 : 31;
    for (int y = top; y <= bottom; ++y)
        for (int x = x0; x <= x1; ++x) {
            Rgba c = PipeTone(static_cast<float>(y - top) / (bottom - top), x, y);
            if (y == top || y == bottom)
                c = pal::kInk;
            img.Set(x, y, c);
        }
    if (part == 1) {
        // A collar where two pipe sections meet.
        for (int y = top; y <= bottom; ++y) {
            img.Set(13, y,
                    y == top || y == bottom ? pal::kInk : Mix(pal::kClay.dark, pal::kInk, 0.3f));
            img.Set(14, y, y == top || y == bottom ? pal::kInk : pal::kClay.light);
            img.Set(17, y, y == top || y == bottom ? pal::kInk : pal::kClay.dark);
        }
    }
    if (part == 0) {
        // The open end facing left: rim and dark inside.
        img.FillEllipse(6, 15.5f, 6, 12.5f, pal::kInk);
        img.FillEllipse(6, 15.5f, 5, 11.5f, pal::kClay.light);
        img.FillEllipse(6.5f, 15.5f, 3.5f, 9.5f, pal::kClay.dark);
        img.FillEllipse(7, 16, 2.8f, 8.5f, pal::kClayInside);
    }
    if (part == 2) {
        img.FillEllipse(26, 15.5f, 5, 12.5f, pal::kInk);
        for (int y = top + 1; y < bottom; ++y)
            for (int x = 22; x <= 30; ++x) {
                const float dx = (x + 0.5f - 26) / 4.0f, dy = (y + 0.5f - 15.5f) / 11.5f;
                if (dx * dx + dy * dy <= 1.0f)
                    img.Set(x, y, PipeTone(static_cast<float>(y - top) / (bottom - top), x, y));
            }
        img.Line(29, 8, 29, 22, pal::kClay.dark);
    }
    return img;
}

// Turns a horizontal pipe piece into a vertical one (rows become columns);
// the lit side ends up on the left, as the light demands.
Image Transposed(const Image& src) {
    Image out(src.Height(), src.Width());
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            out.Set(y, x, src.Get(x, y));
    return out;
}

}  // namespace

Image PipeSheet() {
    Image img(192, 32);
    for (int part = 0; part < 3; ++part) {
        img.Blit(PipePiece(part), part * 32, 0);
        img.Blit(Transposed(PipePiece(part)), 96 + part * 32, 0);
    }
    return img;
}

namespace {

// Grass blades scattered over a 90 x 90 cell with a density per point; the
// blades wrap around the edges so strips join seamlessly.
Image GrassCell(const std::function<float(float, float)>& density, uint64_t seed, bool wrapX,
                bool wrapY) {
    const int S = 90;
    Image img(S, S);
    // Wraps only along the strip's own direction; across it, blades that
    // leave the cell are cut off.
    auto put = [&](int x, int y, Rgba c) {
        if ((!wrapX && (x < 0 || x >= S)) || (!wrapY && (y < 0 || y >= S)))
            return;
        img.SetWrapped(x, y, c);
    };
    Rng rng(seed);
    const PeriodicNoise ragged(9, 9, seed + 1);
    auto dens = [&](int x, int y) {
        const float u = static_cast<float>(x) / S, v = static_cast<float>(y) / S;
        return density(u, v) + (ragged.At(u * 9, v * 9) - 0.5f) * 0.5f;
    };
    // Dark turf under the blades where the grass is thick.
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const float d = dens(x, y);
            if (d > 0.55f + Bayer(x, y) * 0.15f)
                img.Set(x, y, pal::kGrassDeep);
        }
    for (int k = 0; k < 2600; ++k) {
        const int x = rng.Below(S), y = rng.Below(S);
        if (rng.Unit() > dens(x, y))
            continue;
        const int h = 2 + rng.Below(4);
        const int lean = rng.Below(3) - 1;
        const Rgba tone = k % 3 == 0   ? pal::kGrass.dark
                          : k % 3 == 1 ? pal::kGrass.base
                                       : pal::kGrass.light;
        for (int j = 0; j <= h; ++j) {
            const Rgba c = j == h ? Mix(tone, pal::kGrass.light, 0.5f) : tone;
            put(x + (lean * j) / 2, y - j, j == 0 ? pal::kGrass.dark : c);
        }
    }
    // Now and then a little flower.
    for (int k = 0; k < 5; ++k) {
        const int x = rng.Below(S), y = rng.Below(S);
        if (dens(x, y) < 0.8f)
            continue;
        const Rgba petal = k % 2 ? Hex(0xfff27a) : pal::kWhite;
        put(x, y - 1, petal);
        put(x - 1, y, petal);
        put(x + 1, y, petal);
        put(x, y + 1, petal);
        put(x, y, Hex(0xf6a232));
    }
    return img;
}

float Ramp01(float v, float full, float none) {
    return std::clamp((none - v) / (none - full), 0.0f, 1.0f);
}

}  // namespace

Image GrassSheet() {
    Image img(810, 90);
    using F = std::function<float(float, float)>;
    const F cells[9] = {
        [](float, float) { return 1.3f; },  // 0: thick turf
        [](float u, float v) { return std::min(Ramp01(u, 0.3f, 0.9f), Ramp01(v, 0.3f, 0.9f)); },
        [](float, float v) { return Ramp01(1 - v, 0.25f, 0.85f); },  // 2: dense below
        [](float u, float v) { return std::min(Ramp01(1 - u, 0.3f, 0.9f), Ramp01(v, 0.3f, 0.9f)); },
        [](float u, float) { return Ramp01(1 - u, 0.25f, 0.85f); },  // 4: dense right
        [](float u, float v) {
            return std::min(Ramp01(1 - u, 0.3f, 0.9f), Ramp01(1 - v, 0.3f, 0.9f));
        },
        [](float, float v) { return Ramp01(v, 0.25f, 0.85f); },  // 6: dense above
        [](float u, float v) { return std::min(Ramp01(u, 0.3f, 0.9f), Ramp01(1 - v, 0.3f, 0.9f)); },
        [](float u, float) { return Ramp01(u, 0.25f, 0.85f); },  // 8: dense left
    };
    for (int k = 0; k < 9; ++k) {
        const bool horizontalStrip = k == 2 || k == 6, verticalStrip = k == 4 || k == 8;
        img.Blit(GrassCell(cells[k], 700 + k, !verticalStrip, !horizontalStrip), k * 90, 0);
    }
    return img;
}

}  // namespace assetgen
