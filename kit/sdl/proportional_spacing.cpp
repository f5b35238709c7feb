/*
 * Works out how kana and Japanese punctuation are narrowed when they are drawn from a fallback
 * font. A face with a GPOS palt feature is shaped with HarfBuzz both with and without the feature,
 * and the difference is scaled to pixels. Otherwise InkSpacing narrows the glyph to its ink plus a
 * margin. SpacedProportionally decides which characters get this treatment.
 */
#include "kit/sdl/proportional_spacing.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <cstdint>

namespace kit {
namespace {

constexpr hb_tag_t kPalt = HB_TAG('p', 'a', 'l', 't');

// Pages through the GPOS feature tags 32 at a time; each call returns the total and sets count to
// how many were written from start.
bool HasPositioningFeature(hb_face_t* face, hb_tag_t wanted) {
    hb_tag_t tags[32];
    unsigned start = 0;
    for (;;) {
        unsigned count = 32;
        const unsigned total =
            hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, start, &count, tags);
        for (unsigned i = 0; i < count; ++i) {
            if (tags[i] == wanted) {
                return true;
            }
        }
        start += count;
        // A zero count also stops the loop, even when total says more tags remain.
        if (count == 0 || start >= total) {
            return false;
        }
    }
}

struct Placement {
    bool found = false;
    hb_position_t offsetX = 0;
    hb_position_t advance = 0;
};

// One character shaped alone as Japanese text, in font units.
Placement Shape(hb_font_t* font, char32_t codePoint, const hb_feature_t* features,
                unsigned featureCount) {
    Placement placement;
    hb_buffer_t* buffer = hb_buffer_create();
    const auto cp = static_cast<std::uint32_t>(codePoint);
    // The one code point is both the text and its whole context, so nothing beside it affects the
    // shaping.
    hb_buffer_add_utf32(buffer, &cp, 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Script and language are set rather than guessed, so the font's Japanese shaping is used.
    hb_buffer_set_script(buffer, HB_SCRIPT_KATAKANA);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    hb_shape(font, buffer, features, featureCount);
    unsigned length = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Anything but a single real glyph leaves found false, and For then makes no change.
    if (length == 1 && info[0].codepoint != 0) {  // glyph 0 is the font's "missing" glyph
        placement.found = true;
        placement.offsetX = position[0].x_offset;
        placement.advance = position[0].x_advance;
    }
    hb_buffer_destroy(buffer);
    return placement;
}

}  // namespace

bool SpacedProportionally(char32_t c) {
    // Hiragana without the combining voiced and semi-voiced marks.
    const bool hiragana = c >= 0x3041 && c <= 0x309F && c != 0x3099 && c != 0x309A;
    const bool katakana = (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF);
    // 、。〃 and the brackets and marks after them; not 々〆〇, which are
    // written like kanji, nor the ideographic space.
    const bool cjkPunctuation = c >= 0x3001 && c <= 0x303F && !(c >= 0x3005 && c <= 0x3007);
    // ！＂＃…／ ：；…＠ ［＼…｀ ｛｜｝～｟｠, not the full-width letters and digits.
    const bool fullWidthPunctuation = (c >= 0xFF01 && c <= 0xFF0F) ||
                                      (c >= 0xFF1A && c <= 0xFF20) ||
                                      (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF60);
    // Quotes, ‥ … and ※, which Japanese faces draw an em wide.
    const bool generalPunctuation = c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D ||
                                    c == 0x2025 || c == 0x2026 || c == 0x203B;
    return hiragana || katakana || cjkPunctuation || fullWidthPunctuation || generalPunctuation;
}

int InkMargin(int size) {
    // About a twelfth of the size, rounded: size 24 gives 30/12 = 2, and size 5 gives 0, which is
    // raised to 1.
    const int margin = (size + 6) / 12;
    return margin < 1 ? 1 : margin;
}

SpacingChange InkSpacing(int offsetX, int inkLeft, int inkWidth, int advance, int size) {
    const int margin = InkMargin(size);
    const int narrowed = inkWidth + 2 * margin;
    // No ink, or ink whose margins make it no narrower than the advance, leaves the glyph as it
    // is.
    if (inkWidth <= 0 || narrowed >= advance) {
        return {};
    }
    // The shift puts the ink's left edge one margin from the pen. For example, size 24 with
    // offsetX 0, inkLeft 5, inkWidth 14 and advance 24 gives margin 2 and narrowed 18, so the
    // shift is 2 − 5 = −3 and the advance changes by 18 − 24 = −6.
    return {margin - (offsetX + inkLeft), narrowed - advance};
}

ProportionalMetrics::ProportionalMetrics(const std::string& path, int index) {
    // A file that cannot be read returns before any face or font is made.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr) {
        return;
    }
    face_ = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);  // the face keeps its own reference
    unitsPerEm_ = hb_face_get_upem(face_);
    // Without palt no font is made, and the caller spaces the glyph by its ink instead.
    present_ = unitsPerEm_ > 0 && HasPositioningFeature(face_, kPalt);
    if (present_) {
        font_ = hb_font_create(face_);
    }
}

ProportionalMetrics::~ProportionalMetrics() {
    if (font_ != nullptr) {
        hb_font_destroy(font_);
    }
    if (face_ != nullptr) {
        hb_face_destroy(face_);
    }
}

SpacingChange ProportionalMetrics::For(char32_t codePoint, int size) const {
    if (!present_) {
        return {};
    }
    const hb_feature_t palt{kPalt, 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    const Placement plain = Shape(font_, codePoint, nullptr, 0);
    const Placement proportional = Shape(font_, codePoint, &palt, 1);
    if (!plain.found || !proportional.found) {
        return {};
    }
    // Font units become pixels at this size: with 1000 units per em at size 24, a palt advance
    // change of −250 gives −6 pixels.
    const double pixelsPerUnit = static_cast<double>(size) / unitsPerEm_;
    auto pixels = [&](hb_position_t units) {
        return static_cast<int>(std::lround(units * pixelsPerUnit));
    };
    // The shift and the advance change are each rounded on their own, so their sum can differ by a
    // pixel from rounding the two together.
    return {pixels(proportional.offsetX - plain.offsetX),
            pixels(proportional.advance - plain.advance)};
}

}  // namespace kit
