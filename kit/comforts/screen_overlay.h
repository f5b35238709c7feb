// What the window shows over the game's picture, never drawn into the back
// buffer (which screenshots and tests read): the pause screen, the last
// picture dimmed under the controls, the volume indicator, the prompt to go
// on, and a replay's fast-forward label and end notice. Its texts are the
// ones in use (kit/overlay_texts.h), drawn in their language's face and
// placed by their measured size. Each window hands it the faces it draws in.
#pragma once

#include <string>
#include <vector>

#include "kit/comforts/master_volume.h"
#include "kit/comforts/overlay_faces.h"
#include "kit/comforts/pad_buttons.h"
#include "kit/comforts/score_board.h"
#include "kit/overlay_texts.h"
#include "kit/raster/glyph_cache.h"
#include "kit/raster/pixel_buffer.h"

namespace kit {

// How the pause screen names the controls.
struct ControlNames {
    std::string punchKey;  // the key in Z's place, as the player's layout reads it
    bool pad = false;      // whether a pad is plugged in
    PadButtonNames padButtons = ButtonNamesOf(PadKind::kXbox);
    bool replay = false;      // a replay is watched: the keys steer the viewing
    std::string best;         // the best take kept, or empty
    bool hudOutline = false;  // the player's setting, as it is now
    bool scoreTable = true;   // S opens the table of kept runs at the title
};

// One line of the pause screen: what it does, its keys, its pad's buttons.
struct ControlLine {
    std::string action;
    std::string keys;
    std::string padButtons;
};

// The pause screen's lines for `names`, with `texts`: every key the window
// reads, and what it does.
std::vector<ControlLine> ControlLines(const ControlNames& names, const OverlayTexts& texts);

// The Debian packages of the screen faces the window's own texts are drawn
// in (a Japanese gothic and a Latin sans).
inline constexpr const char* kScreenFacePackages = "fonts-ipafont-gothic fonts-dejavu-core";

class ScreenOverlay {
  public:
    // Where the end of a replay's notice is drawn; the rest of the picture
    // is the game's.
    static constexpr Rect kEndNoticeArea{40, 330, 560, 84};
    // Where the score board's answer is drawn, above the notice's panel.
    static constexpr Rect kBoardAnswerArea{40, 312, 560, 38};
    // The size of the pause screen's controls, two pixels smaller at a time
    // down to the smallest while their columns would not fit the screen (as
    // the table's rows from the size of the other lines), and of the other
    // lines.
    static constexpr int kControlSize = 20;
    static constexpr int kSmallestControlSize = 16;
    static constexpr int kLineSize = 20;

    // Draws its texts in `faces` (not owned), which must outlive it.
    explicit ScreenOverlay(OverlayFaces& faces) : faces_(faces) {}
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;

    // Its pictures are as large as `width` x `height`.
    void Open(int width, int height);
    void Close();
    // Opens the faces and rasterises the glyphs of every text in use at the
    // size it is drawn, and `words` (what the program may put in the
    // notices and the table) at theirs, so that no overlay opens a font or
    // rasterises a glyph the first time it shows.
    void Prepare(const char* words);
    // How many glyphs it keeps rasterised: none more once it is prepared.
    std::size_t GlyphsKept() const { return cache_.Kept(); }
    // The family names of the face its texts are drawn in (the first of
    // the font chain for the texts in use).
    std::vector<std::string> Families();

    // Keeps a dimmed copy of `last`, the picture the pause screen shows.
    void BeginPause(const PixelBuffer& last);
    // The dimmed picture with the heading, the controls and the volume.
    const PixelBuffer& PauseScreen(const ControlNames& names, const MasterVolume& volume);
    // `picture` with the volume indicator over it.
    const PixelBuffer& WithIndicator(const PixelBuffer& picture, const MasterVolume& volume);
    // `picture` with the fast-forward label in its bottom left corner (the
    // game's own texts are at the top).
    const PixelBuffer& WithFastForward(const PixelBuffer& picture);
    // `last` with the notice that the replay has ended below the middle
    // (inside kEndNoticeArea), and the keys that go on from there
    // (`takeOverKey`: the key in Z's place).
    const PixelBuffer& EndOfReplay(const PixelBuffer& last, const char* takeOverKey);
    // `picture` with `notice` in a panel above its bottom edge.
    const PixelBuffer& WithNotice(const PixelBuffer& picture, const char* notice);
    // `picture` with the score board's answer in a smaller panel above the
    // notice's (inside kBoardAnswerArea).
    const PixelBuffer& WithBoardAnswer(const PixelBuffer& picture, const char* answer);
    // `picture` with `prompt` in a small panel at the bottom, as much of it
    // as `opacity` (0..255) says.
    const PixelBuffer& WithPrompt(const PixelBuffer& picture, const char* prompt, int opacity);
    // The dimmed picture (BeginPause) under the table of kept runs, the
    // `selected` one (0, 1, ...) lit, and its keys (`watchKey`: the key in
    // Z's place).
    const PixelBuffer& ScoreTable(const std::vector<ScoreRow>& rows, int selected,
                                  const char* watchKey);

  private:
    // Draws in the screen face of the texts in use from now on, or, when it
    // is not installed, in their brush face (said in one line).
    void FollowTexts();
    void SetFace(const std::string& face);
    // The size of the controls' text and where their columns start.
    struct ControlColumns {
        int size = kControlSize;
        int keyX = 0;
        int padX = 0;
    };
    ControlColumns LayOutControls(const ControlNames& names, const std::vector<ControlLine>& lines);
    void DrawControls(const ControlNames& names);
    void DrawIndicator(const MasterVolume& volume);
    void Text(int x, int y, int size, const char* text, std::uint32_t rgb, int opacity = 255);
    // `text`'s ink centred between x and x + width.
    void Centred(int x, int width, int y, int size, const char* text, std::uint32_t rgb,
                 int opacity = 255);
    // The width of `text`'s ink at `size`.
    int InkWidth(int size, const char* text);
    // How far `text` reaches at the size set (nothing without fonts).
    GlyphCache::Extent Measure(const char* text);

    PixelBuffer dimmed_;
    PixelBuffer shown_;
    OverlayFaces& faces_;
    GlyphCache cache_{&faces_};
    std::string face_;      // the face drawn in
    std::string followed_;  // the screen face of the texts followed
};

// Darkens `area` of `buffer`: a translucent black panel under text, as
// much of it as `opacity` (0..255) says.
void Shade(PixelBuffer& buffer, const Rect& area, int opacity = 255);

// Every pixel of `picture` darkened to three eighths, into `out`.
void Dim(const PixelBuffer& picture, PixelBuffer& out);

}  // namespace kit
