// The rasterizer's quick paths (alpha runs, stepped scaling, block copies)
// give exactly the pixels of drawing every pixel one by one with the pixel
// operations, over pictures with clear, opaque and partial pixels in runs of
// every length, for every way the game and its scenes draw.
#include "kit/raster/blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using kit::DrawParams;
using kit::PixelBuffer;
using kit::PixelOp;
using kit::Rect;

// A picture whose alpha comes in runs of random length: clear, opaque or
// partial (each partial pixel its own alpha).
PixelBuffer RunsPicture(int w, int h, std::mt19937& random) {
    // The buffer starts at zero, and the loops below overwrite every pixel.
    PixelBuffer p(w, h, 0u);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            // Runs are 1 to 9 pixels long. A run is cut short at the row's end, so no run crosses
            // rows.
            const int length = 1 + static_cast<int>(random() % 9);
            const int kind = static_cast<int>(random() % 3);
            for (int i = 0; i < length && x < w; ++i, ++x) {
                // Kind 0 is clear, kind 1 is opaque, and kind 2 is partial, where every pixel
                // draws its own alpha from 1 to 254.
                const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
                // The colour bits are random even under zero alpha, so kCopy, which ignores alpha,
                // shows them.
                p.Row(y)[x] = alpha << 24 | (random() & 0xFFFFFF);
            }
        }
    }
    return p;
}

// The background is opaque with random colour, so every blend or add result depends on the
// destination pixel.
PixelBuffer OpaqueNoise(int w, int h, std::mt19937& random) {
    PixelBuffer p(w, h, 0u);
    for (auto& v : p.pixels) {
        v = kit::kOpaqueBlack | (random() & 0xFFFFFF);
    }
    return p;
}

// Pixel by pixel, as the rasterizer is defined.
void ReferenceBlit(PixelBuffer& dst, const Rect& clip, const PixelBuffer& picture, const Rect& src,
                   const DrawParams& params) {
    const Rect& dest = params.dest;
    // Only pixels inside dest, clip and the target's bounds are touched.
    const Rect area = kit::Intersect(kit::Intersect(dest, clip), dst.Bounds());
    // Each destination offset samples the source at its centre: (2i+1)·srcLen / (2·dstLen), worked
    // out in 64 bits. For 32 to 64, i = 0, 1 give 0 and i = 2 gives 1, so each source pixel
    // appears twice. For 96 to 37, i = 0 gives 1.
    auto index = [](int i, int srcLen, int dstLen) {
        return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * srcLen /
                                (2 * static_cast<std::int64_t>(dstLen)));
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            int sx = index(x - dest.x, src.w, dest.w);
            // Mirroring flips the column after scaling, so column 0 of the destination takes the
            // last sampled source column.
            if (params.mirror) {
                sx = src.w - 1 - sx;
            }
            const std::uint32_t s =
                picture.Row(src.y + index(y - dest.y, src.h, dest.h))[src.x + sx];
            std::uint32_t& d = dst.Row(y)[x];
            switch (params.op) {
                case PixelOp::kCopy:
                    // Copy forces full alpha whatever the source alpha is.
                    d = s | kit::kOpaqueBlack;
                    break;
                case PixelOp::kBlend:
                    d = kit::BlendPixel(s, d);
                    break;
                case PixelOp::kAdd:
                    // The add weight is the source alpha times amount, or 255 times amount when
                    // alpha is ignored. An opaque pixel at amount 128 gives 32640.
                    d = kit::AddPixel(s, d, (params.useAlpha ? s >> 24 : 255) * params.amount);
                    break;
            }
        }
    }
}

struct BlitCase {
    const char* name;
    Rect src;   // inside the 96 x 48 picture: a sheet cell or the whole
    Rect dest;  // in the 80 x 60 target
    bool mirror;
    PixelOp op;
    bool useAlpha;
    int amount;
};

// This lets gtest print each case by its name.
void PrintTo(const BlitCase& c, std::ostream* os) {
    *os << c.name;
}

class BlitTest : public testing::TestWithParam<BlitCase> {};

TEST_P(BlitTest, QuickPathsGiveThePixelByPixelResult) {
    const BlitCase c = GetParam();
    // The fixed seed makes the picture and then the background, both drawn from this one
    // generator, the same on every run.
    std::mt19937 random(11);
    const PixelBuffer picture = RunsPicture(96, 48, random);
    // The runs are found once for the case's source rectangle, and they are then handed to Blit
    // for every clip.
    const kit::AlphaRuns runs = kit::FindAlphaRuns(picture, c.src);
    const PixelBuffer background = OpaqueNoise(80, 60, random);
    const DrawParams params{
        .dest = c.dest, .mirror = c.mirror, .op = c.op, .useAlpha = c.useAlpha, .amount = c.amount};
    // Clipped by nothing, by a window inside the target, and translated.
    const Rect clips[] = {Rect{0, 0, 80, 60}, Rect{7, 5, 31, 23}};
    for (const Rect& clip : clips) {
        // Each clip is drawn twice, once without alpha runs and once with them, and both must
        // equal the reference.
        for (const auto* withRuns : {static_cast<const kit::AlphaRuns*>(nullptr), &runs}) {
            PixelBuffer expected = background;
            ReferenceBlit(expected, clip, picture, c.src, params);
            PixelBuffer actual = background;
            kit::Blit(actual, clip, picture, c.src, params, 0, 0, withRuns);
            EXPECT_EQ(actual.pixels, expected.pixels)
                << "clip " << clip.x << "," << clip.y << (withRuns ? " by runs" : " plain");

            // The destination moves by (-9, +4) while the offsets (9, -4) are passed. The result
            // has to equal the unmoved reference, so the offsets must cancel the move.
            DrawParams moved = params;
            moved.dest.x -= 9;
            moved.dest.y += 4;
            PixelBuffer translated = background;
            kit::Blit(translated, clip, picture, c.src, moved, 9, -4, withRuns);
            EXPECT_EQ(translated.pixels, expected.pixels) << "translated";
        }
    }
}

// In the 96 x 48 picture split into 32 x 16 cells, this is the cell at column 1, row 1, the middle
// one.
constexpr Rect kCell{32, 16, 32, 16};
constexpr Rect kWhole{0, 0, 96, 48};

// The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Draws, BlitTest,
    testing::Values(
        BlitCase{"BlendCell", kCell, {10, 10, 32, 16}, false, PixelOp::kBlend, true, 255},
        BlitCase{
            "BlendCellPastEveryEdge", kCell, {-20, -9, 120, 80}, false, PixelOp::kBlend, true, 255},
        BlitCase{
            "BlendWholePastLeftTop", kWhole, {-30, -20, 96, 48}, false, PixelOp::kBlend, true, 255},
        BlitCase{"BlendMirrored", kCell, {5, 3, 32, 16}, true, PixelOp::kBlend, true, 255},
        BlitCase{"BlendTwiceAsLarge", kCell, {-7, 2, 64, 32}, false, PixelOp::kBlend, true, 255},
        BlitCase{"BlendThreeTimes", kCell, {-40, -10, 96, 48}, false, PixelOp::kBlend, true, 255},
        BlitCase{"BlendOneAndAHalf", kCell, {3, 1, 48, 24}, false, PixelOp::kBlend, true, 255},
        BlitCase{"BlendShrunk", kWhole, {4, 4, 37, 19}, false, PixelOp::kBlend, true, 255},
        BlitCase{"BlendScaledMirrored", kCell, {1, 1, 77, 41}, true, PixelOp::kBlend, true, 255},
        BlitCase{"BlendTallerOnly", kCell, {6, 0, 32, 50}, false, PixelOp::kBlend, true, 255},
        BlitCase{"AddFull", kCell, {12, 8, 32, 16}, false, PixelOp::kAdd, true, 255},
        BlitCase{"AddHalf", kCell, {12, 8, 32, 16}, false, PixelOp::kAdd, true, 128},
        BlitCase{"AddScaled", kCell, {-3, 8, 70, 35}, false, PixelOp::kAdd, true, 200},
        BlitCase{"AddIgnoringAlpha", kCell, {12, 8, 32, 16}, false, PixelOp::kAdd, false, 255},
        BlitCase{"CopyCell", kCell, {12, 8, 32, 16}, false, PixelOp::kCopy, true, 255},
        BlitCase{"CopyScaledMirrored", kCell, {-5, 8, 50, 30}, true, PixelOp::kCopy, true, 255}),
    [](const auto& param) { return std::string(param.param.name); });

// Text glyphs: partial, opaque and clear runs, tinted, blended or added,
// clipped at every edge of the target.
TEST(BlitTintedTest, GlyphRunsGiveThePixelByPixelResult) {
    std::mt19937 random(5);
    PixelBuffer glyph = RunsPicture(23, 17, random);
    for (auto& v : glyph.pixels) {
        // Every colour bit is set, so only the alpha runs carry the glyph's shape and the tint
        // supplies the colour.
        v |= 0xFFFFFF;  // glyphs are white
    }
    const kit::AlphaRuns runs = kit::FindAlphaRuns(glyph, glyph.Bounds());
    const PixelBuffer background = OpaqueNoise(40, 30, random);
    const std::uint32_t rgb = 0x30F1A7;
    // The places are fully inside, past the top-left, past the right and bottom (30 + 23 > 40 and
    // 20 + 17 > 30), and past the left and bottom.
    const int places[][2] = {{5, 4}, {-9, -6}, {30, 20}, {-3, 25}};
    for (PixelOp op : {PixelOp::kBlend, PixelOp::kAdd}) {
        for (const auto& place : places) {
            PixelBuffer expected = background;
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    const int tx = place[0] + x, ty = place[1] + y;
                    const std::uint32_t a = glyph.Row(y)[x] >> 24;
                    // Pixels outside the 40 x 30 target and clear glyph pixels leave the
                    // background as it is.
                    if (tx < 0 || ty < 0 || tx >= 40 || ty >= 30 || a == 0) {
                        continue;
                    }
                    std::uint32_t& d = expected.Row(ty)[tx];
                    // The tint replaces the glyph's colour, and the glyph pixel's alpha is kept.
                    const std::uint32_t s = a << 24 | rgb;
                    // Add weighs the tint by glyph alpha times 200, while blend uses only the
                    // glyph pixel's alpha.
                    d = op == PixelOp::kAdd ? kit::AddPixel(s, d, a * 200) : kit::BlendPixel(s, d);
                }
            }
            PixelBuffer actual = background;
            // The same amount of 200 is passed for both operations.
            kit::BlitTinted(actual, glyph, runs, place[0], place[1], rgb, op, 200);
            EXPECT_EQ(actual.pixels, expected.pixels) << place[0] << "," << place[1];
        }
    }
}

}  // namespace
