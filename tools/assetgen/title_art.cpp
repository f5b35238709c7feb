#include "title_art.h"

#include <algorithm>
#include <vector>

#include "palette.h"
#include "text_render.h"

namespace assetgen {

namespace {

// Tight bounding box of the opaque pixels.
Image Trim(const Image& img, int pad) {
    int x0 = img.Width(), y0 = img.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Get(x, y).a) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return img;
    return img.Crop(x0 - pad, y0 - pad, x1 - x0 + 1 + 2 * pad, y1 - y0 + 1 + 2 * pad);
}

// Letters set tightly side by side, each nudged up or down a little so the
// word looks hand-brushed rather than typeset.
Image PackLetters(int size, bool& ok) {
    static const char* const kLetters[4] = {"ド", "ロ", "モ", "カ"};
    static const int kNudge[4] = {0, 3, -1, 2};
    std::vector<Image> glyphs;
    int width = 0, height = 0;
    for (const char* letter : kLetters) {
        const TextMask t = RenderText(letter, size, true, BrushFonts());
        if (!t.ok) {
            ok = false;
            return Image();
        }
        glyphs.push_back(Trim(t.mask, 0));
        width += glyphs.back().Width() + 1;
        height = std::max(height, glyphs.back().Height());
    }
    Image word(width, height + 4);
    int x = 0;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        word.Blit(glyphs[k], x, (height - glyphs[k].Height()) / 2 + 1 + kNudge[k]);
        x += glyphs[k].Width() + 1;
    }
    ok = true;
    return Trim(word, 0);
}

}  // namespace

bool TitleLogo(Image& out) {
    // The largest brush size whose outlined word still fits 150 x 60.
    Image m;
    for (int size = 64; size >= 20; size -= 2) {
        bool ok = false;
        m = PackLetters(size, ok);
        if (!ok)
            return false;
        if (m.Width() + 8 <= 150 && m.Height() + 8 <= 60)
            break;
    }
    Image logo(m.Width() + 8, m.Height() + 8);
    // Letters in a gold-to-fire gradient, lit from the top-left.
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) {
            if (!m.Get(x, y).a)
                continue;
            const float t = static_cast<float>(y) / m.Height();
            Rgba c = t < 0.45f ? Mix(pal::kGold.light, pal::kGold.base, t / 0.45f)
                               : Mix(pal::kGold.base, pal::kRed.base, (t - 0.45f) / 0.55f);
            if (!m.Get(x - 1, y - 1).a)
                c = Mix(c, pal::kWhite, 0.6f);  // lit edge
            else if (!m.Get(x + 1, y + 1).a)
                c = Mix(c, pal::kRed.dark, 0.6f);
            logo.Set(x + 4, y + 4, c);
        }
    // Bold outline: two dark rings, then a thin light one so it reads on black.
    logo.Outline(pal::kInk);
    logo.Outline(pal::kRed.dark);
    logo.Outline(pal::kWhite);
    out = Trim(logo, 0);
    return true;
}

Image TitleHero() {
    // Drawn at 100 x 134 art pixels and scaled up three times.
    Image a(100, 134);
    const Ramp& skin = pal::kSkinTan;
    // Headband tails streaming out behind the head.
    a.ShadeCapsule(66, 22, 92, 14, 3.2f, pal::kRed);
    a.ShadeCapsule(66, 26, 94, 30, 3.0f, pal::kRed);
    // Torso in the gi.
    a.FillPolygon({16, 134, 20, 64, 36, 54, 64, 54, 80, 64, 86, 134}, pal::kGi.base);
    a.FillPolygon({78, 66, 86, 134, 74, 134, 72, 70}, pal::kGi.dark);
    a.FillPolygon({22, 66, 28, 60, 30, 134, 18, 134}, pal::kGi.light);
    a.FillPolygon({38, 54, 62, 54, 50, 86}, skin.base);  // open collar
    a.FillPolygon({44, 58, 56, 58, 50, 80}, skin.dark);
    a.Capsule(36, 54, 50, 88, 2.0f, pal::kRed.base);  // lapels
    a.Capsule(64, 54, 50, 88, 2.0f, pal::kRed.dark);
    a.ShadeRect(16, 118, 70, 9, pal::kBelt);
    a.ShadeRect(44, 114, 12, 16, pal::kBelt);
    a.Capsule(47, 128, 40, 134, 2.5f, pal::kBelt.base);
    a.Capsule(53, 128, 60, 134, 2.5f, pal::kBelt.base);
    // Guard arm: forearm across the chest, fist up by the chin.
    a.ShadeCapsule(22, 70, 18, 92, 8, pal::kGi);
    a.ShadeCapsule(18, 92, 34, 66, 6.5f, skin);
    a.ShadeCapsule(30, 70, 32, 73, 7, pal::kRed);
    a.ShadeEllipse(36, 60, 10, 9, skin);
    for (int k = 0; k < 3; ++k)
        a.FillRect(30 + k * 5, 54, 1, 6, skin.dark);  // knuckles
    // Punching arm thrust at the viewer: big foreshortened fist.
    a.ShadeCapsule(80, 68, 76, 80, 8.5f, pal::kGi);
    a.ShadeEllipse(70, 84, 15, 14, skin);
    a.ShadeCapsule(60, 90, 80, 90, 3.5f, pal::kRed);
    for (int k = 0; k < 4; ++k)
        a.FillRect(60 + k * 6, 74, 1, 8, skin.dark);
    a.FillRect(58, 80, 24, 1, skin.dark);
    // Head.
    a.ShadeEllipse(50, 31, 23, 24, pal::kHairBlack);
    a.ShadeEllipse(50, 37, 19, 19, skin);
    a.ShadeEllipse(29, 38, 4, 6, skin);
    a.ShadeEllipse(71, 38, 4, 6, skin);
    // Spiky hair, bolder than on the field.
    const float spikes[][6] = {
        {26, 22, 16, 0, 38, 14},  {34, 14, 34, -4, 48, 10}, {46, 10, 56, -6, 60, 12},
        {58, 12, 74, -2, 70, 20}, {68, 18, 84, 10, 74, 28}, {30, 26, 28, 36, 40, 22},
        {40, 22, 44, 32, 52, 22}, {52, 22, 58, 32, 64, 22}, {62, 22, 70, 34, 72, 24}};
    for (const auto& s : spikes)
        a.FillPolygon({s[0], s[1], s[2], s[3], s[4], s[5]}, pal::kHairBlack.base);
    a.FillPolygon({46, 10, 56, -6, 52, 12}, pal::kHairBlack.light);
    a.FillPolygon({34, 14, 34, -4, 40, 12}, pal::kHairBlack.light);
    // Headband with its knot.
    a.ShadeRect(27, 24, 46, 7, pal::kRed);
    a.ShadeEllipse(70, 27, 5, 5, pal::kRed);
    // A fighter's glare.
    a.Capsule(36, 33, 46, 37, 1.4f, pal::kInk);
    a.Capsule(64, 33, 54, 37, 1.4f, pal::kInk);
    a.FillRect(39, 38, 6, 4, pal::kWhite);
    a.FillRect(55, 38, 6, 4, pal::kWhite);
    a.FillRect(42, 38, 3, 4, pal::kInk);
    a.FillRect(55, 38, 3, 4, pal::kInk);
    a.FillRect(48, 43, 3, 5, skin.dark);   // nose
    a.FillRect(44, 50, 12, 2, pal::kInk);  // set jaw
    a.FillRect(46, 52, 8, 1, skin.dark);
    a.Capsule(36, 46, 34, 48, 0.8f, skin.dark);  // plaster on the cheek
    a.FillRect(60, 45, 7, 4, pal::kWhite);
    a.FillRect(60, 46, 7, 1, Hex(0xe0d0c0));
    a.Outline(pal::kInk);
    // Empty rows on top keep the head clear of the logo when the title
    // centres the picture low on the right; the waist runs off the screen.
    Image framed(100, 164);
    framed.Blit(a, 0, 30);
    return framed.Upscale(3);
}

}  // namespace assetgen
