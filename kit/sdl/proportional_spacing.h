// Proportional spacing for a face that stands in for the one asked for.
//
// The game's own face is a proportional ("P") font: its kana and its
// punctuation are narrower than a full square, its kanji are not. A stand-in
// that draws every character a full em wide makes the game's lines longer
// than the screen. When a glyph comes from a font other than the one asked
// for, its kana and full-width punctuation are therefore spaced as a
// proportional face spaces them: by the font's own proportional metrics (the
// OpenType 'palt' feature) when it has them, else by the glyph's inked
// width with a small even margin on either side.
#pragma once

#include <string>

struct hb_face_t;
struct hb_font_t;

namespace kit {

// Kana (small kana too) and full-width punctuation: the characters that a
// proportional Japanese face draws narrower than an em. Kanji, full-width
// letters and digits and the ideographic space keep their full width.
bool SpacedProportionally(char32_t codePoint);

// The blank left on either side of a glyph's ink, in pixels, at `size`.
int InkMargin(int size);

// How a glyph moves and how its advance changes, in pixels.
struct SpacingChange {
    int shiftX = 0;
    int advanceChange = 0;
};

// A font file's 'palt' feature, read with HarfBuzz.
class ProportionalMetrics {
  public:
    ProportionalMetrics(const std::string& path, int index);
    ProportionalMetrics(const ProportionalMetrics&) = delete;
    ProportionalMetrics& operator=(const ProportionalMetrics&) = delete;
    ~ProportionalMetrics();

    // Whether the font has proportional metrics at all.
    bool Present() const { return present_; }
    // What 'palt' does to `codePoint` at `size` pixels per em (nothing when
    // the font has no such metrics or no such glyph).
    SpacingChange For(char32_t codePoint, int size) const;

  private:
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    unsigned unitsPerEm_ = 0;
    bool present_ = false;
};

// The spacing that puts `inkWidth` pixels of ink, starting at column
// `inkLeft` of a glyph drawn at pen offset `offsetX`, between two margins
// of InkMargin(size). Nothing changes when that would not make the glyph
// narrower than `advance`.
SpacingChange InkSpacing(int offsetX, int inkLeft, int inkWidth, int advance, int size);

}  // namespace kit
