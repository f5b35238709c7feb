/*
 * Draws the window's own screens over the game's picture: pause screen, score table, volume
 * indicator, fast-forward label, notices and the end-of-replay panel. Open sizes two buffers:
 * `dimmed_`, a darkened copy of the last picture made once by BeginPause, and `shown_`, which
 * every screen method overwrites with a base picture, draws into and returns by reference. Each
 * call therefore replaces what the previous one returned. The bases are copied pixel vector only,
 * so `shown_` keeps the width and height Open gave it.
 */
#include "kit/sdl/window_overlay.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "kit/player_settings.h"
#include "kit/raster/blit.h"
#include "kit/sdl/overlay_texts.h"

namespace kit {
namespace {

constexpr const char* kFace = "HGP行書体";  // the game's own face
// Colours are 0xRRGGBB; FillRect adds the opaque alpha itself.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xB0B0B0;
constexpr std::uint32_t kYellow = 0xFFE080;

constexpr int kHeadingSize = 48;
constexpr int kLineSize = 20;
constexpr int kColumnHeadingSize = 16;
constexpr int kNoticeSize = 28;
// Vertical step between control lines; the three x values below are the action, keyboard and pad
// columns.
constexpr int kLineHeight = 34;
constexpr int kActionX = 70;
constexpr int kKeyX = 260;
constexpr int kPadX = 370;
constexpr int kPanelMargin = 20;  // around the controls' lines

// Darkens the rectangle: a translucent black panel under text.
void Shade(PixelBuffer& buffer, const Rect& area) {
    // Clipping first means a panel running past an edge touches only pixels inside the buffer.
    const Rect clipped = Intersect(area, buffer.Bounds());
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (int x = clipped.x; x < clipped.x + clipped.w; ++x) {
            row[x] = BlendPixel(0xC0000000u, row[x]);
        }
    }
}

void FillRect(PixelBuffer& buffer, const Rect& area, std::uint32_t rgb) {
    const Rect clipped = Intersect(area, buffer.Bounds());
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        std::uint32_t* row = buffer.Row(y);
        // Opaque black's bits are ORed in so the fill carries full alpha.
        std::fill(row + clipped.x, row + clipped.x + clipped.w, kOpaqueBlack | rgb);
    }
}

}  // namespace

// Reallocates `out` only when its size differs, so repeated pauses reuse the buffer.
void Dim(const PixelBuffer& picture, PixelBuffer& out) {
    if (out.width != picture.width || out.height != picture.height) {
        out = PixelBuffer(picture.width, picture.height, kOpaqueBlack);
    }
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        // Each channel becomes c/4 + c/8, about three eighths: 0xFF gives 0x3F + 0x1F = 0x5E. The
        // masks drop bits shifted in from the neighbouring channel, and the sum never exceeds
        // 0x5E, so no channel carries into the next.
        out.pixels[i] = kOpaqueBlack | (((p >> 2) & 0x3F3F3Fu) + ((p >> 3) & 0x1F1F1Fu));
    }
}

// Both buffers get the picture's size; the screen methods write into them at fixed pixel
// positions.
void WindowOverlay::Open(int width, int height) {
    dimmed_ = PixelBuffer(width, height, kOpaqueBlack);
    shown_ = PixelBuffer(width, height, kOpaqueBlack);
    text_.SetFace(kFace);
}

// Assigning empty buffers releases their pixels.
void WindowOverlay::Close() {
    text_.Close();
    dimmed_ = PixelBuffer();
    shown_ = PixelBuffer();
}

// The dimmed copy is made once per pause; PauseScreen and ScoreTable redraw on top of it every
// frame.
void WindowOverlay::BeginPause(const PixelBuffer& last) {
    Dim(last, dimmed_);
}

void WindowOverlay::Text(int x, int y, int size, const char* text, std::uint32_t rgb) {
    text_.SetSize(size);
    text_.Draw(shown_, x, y, text, rgb, PixelOp::kBlend, 255);
}

const PixelBuffer& WindowOverlay::PauseScreen(const ControlNames& names,
                                              const MasterVolume& volume) {
    // Starting each frame from the dimmed copy keeps text from piling up over earlier frames.
    shown_.pixels = dimmed_.pixels;
    const OverlayTexts& texts = OverlayTextsInUse();
    // Four wide characters of the heading, centred.
    Text((shown_.width - 4 * kHeadingSize) / 2, 70, kHeadingSize, texts.paused, kWhite);
    // The best-run line at the top appears only when there is one.
    if (!names.best.empty()) {
        Centred(0, shown_.width, 24, kLineSize, names.best.c_str(), kYellow);
    }
    DrawControls(names);
    DrawIndicator(volume);
    return shown_;
}

void WindowOverlay::DrawControls(const ControlNames& names) {
    const OverlayTexts& texts = OverlayTextsInUse();
    const PadButtonNames& pad = names.padButtons;
    // 32-byte buffers; snprintf cuts longer button names short rather than overflowing.
    char punchPad[32];
    char volumePad[32];
    std::snprintf(punchPad, sizeof punchPad, "%s・%s", pad.south, pad.west);
    std::snprintf(volumePad, sizeof volumePad, "%s・%s", pad.leftShoulder, pad.rightShoulder);
    struct Line {
        const char* action;
        const char* key;
        const char* padButton;
    };
    const Line playLines[] = {
        {texts.walk, texts.arrowKeys, texts.padWalk},
        {texts.punch, names.punchKey.c_str(), punchPad},
        {texts.pauseResume, "Esc", pad.start},
        {texts.quit, "Q", pad.back},
        {texts.volume, "-・+", volumePad},
        {texts.mute, "M", ""},
        {texts.scoreTable, "S", ""},
    };
    // A replay's keys steer the viewing; the hero is not the player's.
    const Line replayLines[] = {
        {texts.fastForward, "F", ""},
        {texts.pauseResume, "Esc", pad.start},
        {texts.quitReplay, "Q", pad.back},
        {texts.volume, "-・+", volumePad},
        {texts.mute, "M", ""},
    };
    // A replay shows its viewing keys instead of the play controls.
    const std::span<const Line> lines =
        names.replay ? std::span<const Line>(replayLines) : std::span<const Line>(playLines);
    // First line at y = 160; the panel starts 44 above to cover the column headings at y - 32. For
    // the seven play lines it is 44 + 7 * 34 + 10 = 292 high, and 540 wide at x = 50 on a 640-wide
    // picture.
    int y = 160;
    const int panelX = kActionX - kPanelMargin;
    Shade(shown_, Rect{panelX, y - 44, shown_.width - 2 * panelX,
                       44 + kLineHeight * static_cast<int>(lines.size()) + 10});
    Text(kKeyX, y - 32, kColumnHeadingSize, texts.keyboard, kGrey);
    // The pad column and its heading appear only when names.pad is set.
    if (names.pad) {
        Text(kPadX, y - 32, kColumnHeadingSize, texts.pad, kGrey);
    }
    for (const Line& line : lines) {
        Text(kActionX, y, kLineSize, line.action, kWhite);
        Text(kKeyX, y, kLineSize, line.key, kYellow);
        if (names.pad) {
            Text(kPadX, y, kLineSize, line.padButton, kYellow);
        }
        y += kLineHeight;
    }
}

void WindowOverlay::DrawIndicator(const MasterVolume& volume) {
    const OverlayTexts& texts = OverlayTextsInUse();
    // One bar per volume step of the maximum.
    const int bars = PlayerSettings::kMaxVolume / PlayerSettings::kVolumeStep;
    // A 260 x 40 panel centred horizontally, 64 pixels above the bottom.
    const Rect panel{shown_.width / 2 - 130, shown_.height - 64, 260, 40};
    Shade(shown_, panel);
    char label[64];
    if (volume.Muted()) {
        std::snprintf(label, sizeof label, "%s", texts.muted);
    } else {
        // volumeLevel is a format that takes the percentage.
        std::snprintf(label, sizeof label, texts.volumeLevel, volume.Percent());
    }
    Text(panel.x + 12, panel.y + 9, kLineSize, label, kWhite);
    // One bar per step, lit up to the level; all grey while muted.
    const int lit = volume.Muted() ? 0
                                   : (volume.Percent() + PlayerSettings::kVolumeStep / 2) /
                                         PlayerSettings::kVolumeStep;
    // Lit bars round the percentage to the nearest step: with a step of 10, 45 % gives (45 + 5) /
    // 10 = 5 bars. Bars are 8 wide, 12 apart, starting 130 pixels into the panel, right of the
    // label.
    for (int i = 0; i < bars; ++i) {
        const Rect bar{panel.x + 130 + i * 12, panel.y + 10, 8, 20};
        FillRect(shown_, bar, i < lit ? kYellow : 0x505050);
    }
}

const PixelBuffer& WindowOverlay::WithIndicator(const PixelBuffer& picture,
                                                const MasterVolume& volume) {
    // The indicator is drawn over a copy, so the game's picture stays untouched.
    shown_.pixels = picture.pixels;
    DrawIndicator(volume);
    return shown_;
}

const PixelBuffer& WindowOverlay::WithFastForward(const PixelBuffer& picture) {
    shown_.pixels = picture.pixels;
    const char* label = OverlayTextsInUse().fastForwarding;
    text_.SetSize(kLineSize);
    // The size is set before measuring so the ink width matches the text as drawn; the panel adds
    // 12 pixels each side.
    const int width = text_.Measure(label).inkRight;
    const Rect panel{12, shown_.height - 48, width + 24, 36};
    Shade(shown_, panel);
    Text(panel.x + 12, panel.y + 8, kLineSize, label, kYellow);
    return shown_;
}

void WindowOverlay::Centred(int x, int width, int y, int size, const char* text,
                            std::uint32_t rgb) {
    text_.SetSize(size);
    // Centres by ink width: a 200-pixel text in a 640-wide span starts at x + 220.
    Text(x + (width - text_.Measure(text).inkRight) / 2, y, size, text, rgb);
}

const PixelBuffer& WindowOverlay::WithNotice(const PixelBuffer& picture, const char* notice) {
    shown_.pixels = picture.pixels;
    // A 48-high band inset 40 pixels each side, 120 pixels above the bottom.
    const Rect panel{40, shown_.height - 120, shown_.width - 80, 48};
    Shade(shown_, panel);
    Centred(panel.x, panel.w, panel.y + 10, kNoticeSize, notice, kYellow);
    return shown_;
}

const PixelBuffer& WindowOverlay::ScoreTable(const std::vector<ScoreRow>& rows, int selected,
                                             const char* watchKey) {
    constexpr int kTop = 110;
    constexpr int kRowHeight = 28;
    constexpr int kRankX = 80;
    constexpr int kYenX = 120;
    constexpr int kEndingX = 260;
    constexpr int kDateX = 380;
    shown_.pixels = dimmed_.pixels;
    const OverlayTexts& texts = OverlayTextsInUse();
    Centred(0, shown_.width, 30, kHeadingSize, texts.bestRuns, kWhite);
    const int panelX = kRankX - kPanelMargin;
    // The shaded panel is sized for ten rows however many rows there are.
    Shade(shown_, Rect{panelX, kTop - 10, shown_.width - 2 * panelX, 10 * kRowHeight + 20});
    // With no rows, a grey message sits at the fourth row's height.
    if (rows.empty()) {
        Centred(0, shown_.width, kTop + 4 * kRowHeight, kLineSize, texts.noRunsYet, kGrey);
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int y = kTop + i * kRowHeight;
        // A `selected` outside the rows' range highlights none.
        const bool lit = i == selected;
        if (lit) {
            FillRect(shown_, Rect{panelX + 4, y - 3, shown_.width - 2 * panelX - 8, kRowHeight - 2},
                     0x604820);
        }
        const std::uint32_t rgb = lit ? kYellow : kWhite;
        char rank[16];
        std::snprintf(rank, sizeof rank, "%d", i + 1);
        Text(kRankX, y, kLineSize, rank, rgb);
        Text(kYenX, y, kLineSize, rows[static_cast<std::size_t>(i)].yen.c_str(), rgb);
        Text(kEndingX, y, kLineSize, rows[static_cast<std::size_t>(i)].ending.c_str(), rgb);
        Text(kDateX, y, kLineSize, rows[static_cast<std::size_t>(i)].date.c_str(), rgb);
    }
    char keys[128];
    // scoreTableKeys is a format taking the key that starts watching a run.
    std::snprintf(keys, sizeof keys, texts.scoreTableKeys, watchKey);
    Centred(0, shown_.width, kTop + 10 * kRowHeight + 24, kLineSize, keys, kYellow);
    return shown_;
}

const PixelBuffer& WindowOverlay::EndOfReplay(const PixelBuffer& last, const char* takeOverKey) {
    shown_.pixels = last.pixels;
    const OverlayTexts& texts = OverlayTextsInUse();
    char keys[128];
    std::snprintf(keys, sizeof keys, texts.replayTakeOver, takeOverKey);
    const Rect& panel = kEndNoticeArea;
    Shade(shown_, panel);
    // Each line centred in the panel.
    const auto centred = [&](int y, int size, const char* text, std::uint32_t rgb) {
        text_.SetSize(size);
        Text(panel.x + (panel.w - text_.Measure(text).inkRight) / 2, y, size, text, rgb);
    };
    centred(panel.y + 8, kNoticeSize, texts.replayEnded, kWhite);
    centred(panel.y + 50, kLineSize, keys, kYellow);
    return shown_;
}

}  // namespace kit
