/*
 * Composes every overlay in its own buffer shown_. Each overlay starts from a copy of a given
 * picture, or of dimmed_ (the last picture darkened by BeginPause), then shades panels and draws
 * text through the glyph cache, placed by measured ink extents. Where columns may not fit the
 * width, the layout is retried two pixels smaller at a time down to kSmallestControlSize. Most
 * drawing methods first call FollowTexts so the face tracks the texts in use, and a change of face
 * empties the cache. Open must size the buffers before any drawing, and every returned reference
 * is shown_, which the next overlay call overwrites.
 */
#include "kit/comforts/screen_overlay.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "kit/player_settings.h"
#include "kit/raster/blit.h"

namespace kit {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xB0B0B0;
constexpr std::uint32_t kYellow = 0xFFE080;
constexpr std::uint32_t kUnlitBar = 0x505050;
// While muted: the level the sound comes back at, dimmed and struck through.
constexpr std::uint32_t kMutedBar = 0x8A7A48;
constexpr std::uint32_t kMutedStrike = 0xE04848;

constexpr int kHeadingSize = 48;
// The pause screen's heading lies below the round's HUD (its clock, money
// and warning reach down to y = 64 in both languages), the best take and the
// controls under it.
constexpr int kPauseHeadingSize = 40;
constexpr int kPauseHeadingY = 68;
constexpr int kBestY = 112;
constexpr int kColumnHeadingSize = 18;
constexpr int kNoticeSize = 28;
constexpr int kControlLineHeight = 22;
constexpr int kControlsTop = 166;  // the first control's line
constexpr int kActionX = 60;
constexpr int kColumnGap = 24;
constexpr int kPanelMargin = 20;  // around the controls' lines
constexpr int kPadding = 12;      // inside a panel, around its text

// Fills only the part of `area` inside the buffer, so panels reaching past an edge are cut off
// rather than written out of range; the pixels become opaque.
void FillRect(PixelBuffer& buffer, const Rect& area, std::uint32_t rgb) {
    const Rect clipped = Intersect(area, buffer.Bounds());
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        std::uint32_t* row = buffer.Row(y);
        std::fill(row + clipped.x, row + clipped.x + clipped.w, kOpaqueBlack | rgb);
    }
}

// Formats two strings into one; a result longer than 127 bytes is cut short by snprintf.
std::string Joined(const char* format, const char* first, const char* second) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

// The shade's alpha is scaled from 0xC0 by opacity clamped to 0..255: 255 gives 0xC0, and 128
// gives 192 * 128 / 255 = 96, so a fading prompt's panel fades with its text. Each pixel in the
// clipped area is passed through BlendPixel with that black.
void Shade(PixelBuffer& buffer, const Rect& area, int opacity) {
    const std::uint32_t shade = static_cast<std::uint32_t>(0xC0 * std::clamp(opacity, 0, 255) / 255)
                                << 24;
    const Rect clipped = Intersect(area, buffer.Bounds());
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (int x = clipped.x; x < clipped.x + clipped.w; ++x) {
            row[x] = BlendPixel(shade, row[x]);
        }
    }
}

// Reallocates `out` only when the sizes differ, so a pause on the same window reuses its buffer.
void Dim(const PixelBuffer& picture, PixelBuffer& out) {
    if (out.width != picture.width || out.height != picture.height) {
        out = PixelBuffer(picture.width, picture.height, kOpaqueBlack);
    }
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        // Each channel becomes a quarter plus an eighth of itself. The masks drop the bits a shift
        // carries into the next channel, so channels never bleed into each other. For example,
        // 0xFF becomes 0x3F + 0x1F = 0x5E. Alpha is replaced by opaque black.
        out.pixels[i] = kOpaqueBlack | (((p >> 2) & 0x3F3F3Fu) + ((p >> 3) & 0x1F1F1Fu));
    }
}

// Builds a replay's viewing lines or the player's own lines, then the lines both share. The score
// table's line comes last and only outside a replay, so a player's screen has ten or eleven lines
// and a replay's has eight.
std::vector<ControlLine> ControlLines(const ControlNames& names, const OverlayTexts& texts) {
    const PadButtonNames& pad = names.padButtons;
    const std::string volumePad = Joined(texts.either, pad.leftShoulder, pad.rightShoulder);
    // The outline line's action names the setting's current state, so it is formatted here rather
    // than taken from the texts as it stands.
    char outline[128];
    std::snprintf(outline, sizeof outline, texts.hudOutline,
                  names.hudOutline ? texts.outlineOn : texts.outlineOff);
    std::vector<ControlLine> lines;
    if (names.replay) {
        // A replay's keys steer the viewing; the hero is not the player's.
        lines = {
            {texts.fastForward, texts.fastForwardKeys, ""},
            {texts.pauseResume, texts.pauseKeys, pad.start},
            {texts.quitReplay, texts.quitKeys, pad.back},
        };
    } else {
        lines = {
            {texts.walk, texts.walkKeys, texts.walkPad},
            {texts.punch, names.punchKey, Joined(texts.either, pad.south, pad.west)},
            {texts.goOn, texts.goOnKeys, ""},
            {texts.pauseResume, texts.pauseKeys, pad.start},
            {texts.quit, texts.quitKeys, pad.back},
        };
    }
    const ControlLine common[] = {
        {texts.volume, texts.volumeKeys, volumePad},
        {texts.mute, texts.muteKeys, ""},
        {texts.fullscreen, texts.fullscreenKeys, ""},
        {texts.pixelPerfect, texts.pixelPerfectKeys, ""},
        {outline, texts.hudOutlineKeys, ""},
    };
    lines.insert(lines.end(), std::begin(common), std::end(common));
    // S opens the table only at the title outside a replay, so its line is listed just then.
    if (!names.replay && names.scoreTable) {
        lines.push_back({texts.scoreTable, texts.scoreTableKeys, ""});
    }
    return lines;
}

// Both buffers must have the window's size before BeginPause or any overlay is drawn.
void ScreenOverlay::Open(int width, int height) {
    dimmed_ = PixelBuffer(width, height, kOpaqueBlack);
    shown_ = PixelBuffer(width, height, kOpaqueBlack);
}

// Clearing followed_ makes the next FollowTexts choose and check the face again after reopening.
void ScreenOverlay::Close() {
    cache_.Clear();
    faces_.Close();
    followed_.clear();
    dimmed_ = PixelBuffer();
    shown_ = PixelBuffer();
}

// Sets the face first, so the glyphs cached below are the ones later drawn.
void ScreenOverlay::Prepare(const char* words) {
    FollowTexts();
    const OverlayTexts& texts = OverlayTextsInUse();
    // Key names, numbers and the formats' own characters, whatever goes in them.
    constexpr const char* kAscii =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    // The pad buttons that are no letters (a PlayStation pad's).
    const PadButtonNames symbols = ButtonNamesOf(PadKind::kPlayStation4);
    const std::string padSymbols = std::string(symbols.south) + symbols.west;
    const std::pair<int, const char*> sized[] = {
        {kPauseHeadingSize, texts.paused},
        {kHeadingSize, texts.bestRuns},
        {kColumnHeadingSize, texts.keyboard},
        {kColumnHeadingSize, texts.pad},
        {kLineSize, kAscii},
        {kLineSize, padSymbols.c_str()},
        {kLineSize, texts.volumeLevel},
        {kLineSize, texts.muted},
        {kLineSize, texts.prompt},
        {kLineSize, texts.promptStart},
        {kLineSize, texts.fastForwarding},
        {kLineSize, texts.replayTakeOver},
        {kLineSize, texts.noRunsYet},
        {kLineSize, texts.tableKeys},
        {kLineSize, words},
        {kNoticeSize, texts.replayEnded},
        {kNoticeSize, "0123456789"},
        {kNoticeSize, words},
    };
    // SetSize precedes each Measure because the cache measures and keeps glyphs at the size last
    // set.
    for (const auto& [size, text] : sized) {
        cache_.SetSize(size);
        Measure(text);  // rasterises and keeps every glyph
    }
    // The pause screen's lines, the player's and a replay's, and the table's
    // rows, at every size they may be drawn.
    for (int size = kControlSize; size >= kSmallestControlSize; size -= 2) {
        cache_.SetSize(size);
        Measure(kAscii);
        Measure(words);  // the table's rows
        Measure(texts.outlineOn);
        Measure(texts.outlineOff);
        // Measures both a player's and a replay's lines; the default flags add the score table's
        // line for the player.
        for (const bool replay : {false, true}) {
            ControlNames names;
            names.replay = replay;
            names.padButtons = symbols;
            for (const ControlLine& line : ControlLines(names, texts)) {
                Measure(line.action.c_str());
                Measure(line.keys.c_str());
                Measure(line.padButtons.c_str());
            }
        }
    }
}

void ScreenOverlay::BeginPause(const PixelBuffer& last) {
    Dim(last, dimmed_);
}

void ScreenOverlay::FollowTexts() {
    const OverlayTexts& texts = OverlayTextsInUse();
    // Returns early when the face is unchanged, so the check and the stderr line below run once
    // per change of texts, not on every frame.
    if (texts.face == followed_) {
        return;
    }
    // followed_ keeps the screen face even when the brush face is used instead, which is what
    // stops the message from repeating.
    followed_ = texts.face;
    SetFace(texts.face);
    const std::vector<std::string> families = faces_.PrimaryFamilies();
    // Falls back only when fonts exist and none is the wanted family; with an empty face or no
    // fonts at all it keeps the face as set.
    if (followed_.empty() || families.empty() ||
        std::find(families.begin(), families.end(), followed_) != families.end()) {
        return;  // without any font the glyphs say so themselves
    }
    // Play goes on in the game's own face.
    std::fprintf(stderr,
                 "doromoka: the font %s is not installed; the window's own texts are drawn in "
                 "the brush face (install %s)\n",
                 texts.face, kScreenFacePackages);
    SetFace(texts.brushFace);
}

void ScreenOverlay::SetFace(const std::string& face) {
    // Glyphs cached in the old face would be drawn in the wrong one, so the cache is emptied only
    // when the face actually changes.
    if (face != face_) {
        cache_.Clear();
        face_ = face;
    }
    faces_.SetFace(face);
}

GlyphCache::Extent ScreenOverlay::Measure(const char* text) {
    // Without fonts every extent is empty, so all widths collapse to zero and layouts keep their
    // largest size.
    return faces_.HasFonts() ? cache_.Measure(text) : GlyphCache::Extent{};
}

std::vector<std::string> ScreenOverlay::Families() {
    FollowTexts();
    return faces_.PrimaryFamilies();
}

void ScreenOverlay::Text(int x, int y, int size, const char* text, std::uint32_t rgb, int opacity) {
    cache_.SetSize(size);
    if (faces_.HasFonts()) {
        // Nothing is drawn when no font is available; the panels behind the text are still shaded.
        cache_.Draw(shown_, x, y, text, rgb, PixelOp::kBlend, opacity);
    }
}

int ScreenOverlay::InkWidth(int size, const char* text) {
    cache_.SetSize(size);
    const GlyphCache::Extent extent = Measure(text);
    return extent.inkRight - extent.inkLeft;
}

void ScreenOverlay::Centred(int x, int width, int y, int size, const char* text, std::uint32_t rgb,
                            int opacity) {
    cache_.SetSize(size);
    const GlyphCache::Extent extent = Measure(text);
    const int inkWidth = extent.inkRight - extent.inkLeft;
    // Subtracting inkLeft puts the ink itself, not the pen origin, in the middle. With x 0, width
    // 640, ink 100 wide and inkLeft 2, the pen goes to 270 - 2 = 268, so the ink spans 270..370.
    Text(x + (width - inkWidth) / 2 - extent.inkLeft, y, size, text, rgb, opacity);
}

const PixelBuffer& ScreenOverlay::PauseScreen(const ControlNames& names,
                                              const MasterVolume& volume) {
    FollowTexts();
    // Starts from the dimmed copy each time, so nothing drawn on the previous pause frame remains;
    // BeginPause must have run first.
    shown_.pixels = dimmed_.pixels;
    Centred(0, shown_.width, kPauseHeadingY, kPauseHeadingSize, OverlayTextsInUse().paused, kWhite);
    if (!names.best.empty()) {
        Centred(0, shown_.width, kBestY, kLineSize, names.best.c_str(), kYellow);
    }
    DrawControls(names);
    DrawIndicator(volume);
    return shown_;
}

ScreenOverlay::ControlColumns ScreenOverlay::LayOutControls(const ControlNames& names,
                                                            const std::vector<ControlLine>& lines) {
    const OverlayTexts& texts = OverlayTextsInUse();
    ControlColumns columns;
    // Tries 20, then 18, then 16. If even 16 does not fit, the loop ends with the columns computed
    // at 16 still in place.
    for (int size = kControlSize; size >= kSmallestControlSize; size -= 2) {
        // Each column as wide as its widest text.
        int actionWidth = 0;
        // The column headings are drawn at their own size, so they are measured at it before
        // SetSize switches to the line size.
        int keyWidth = InkWidth(kColumnHeadingSize, texts.keyboard);
        int padWidth = names.pad ? InkWidth(kColumnHeadingSize, texts.pad) : 0;
        cache_.SetSize(size);
        for (const ControlLine& line : lines) {
            // inkRight is used rather than the ink width because each text starts at its column's
            // x and may have ink to the left of zero.
            actionWidth = std::max(actionWidth, Measure(line.action.c_str()).inkRight);
            keyWidth = std::max(keyWidth, Measure(line.keys.c_str()).inkRight);
            if (names.pad) {
                padWidth = std::max(padWidth, Measure(line.padButtons.c_str()).inkRight);
            }
        }
        columns.size = size;
        columns.keyX = kActionX + actionWidth + kColumnGap;
        columns.padX = columns.keyX + keyWidth + kColumnGap;
        const int end = names.pad ? columns.padX + padWidth : columns.keyX + keyWidth;
        // On a 640-wide picture, the last column must end by 640 - 60 = 580.
        if (end <= shown_.width - kActionX) {
            break;  // as far from the right edge as the actions from the left
        }
    }
    return columns;
}

void ScreenOverlay::DrawControls(const ControlNames& names) {
    const OverlayTexts& texts = OverlayTextsInUse();
    const std::vector<ControlLine> lines = ControlLines(names, texts);
    const auto [size, keyX, padX] = LayOutControls(names, lines);
    const int panelX = kActionX - kPanelMargin;
    const int count = static_cast<int>(lines.size());
    // The panel starts 32 pixels above the first line to hold the column headings. For eleven
    // lines it is 32 + 22 * 11 + 6 = 280 tall.
    Shade(shown_, Rect{panelX, kControlsTop - 32, shown_.width - 2 * panelX,
                       32 + kControlLineHeight * count + 6});
    Text(keyX, kControlsTop - 26, kColumnHeadingSize, texts.keyboard, kGrey);
    if (names.pad) {
        Text(padX, kControlsTop - 26, kColumnHeadingSize, texts.pad, kGrey);
    }
    int y = kControlsTop;
    for (const ControlLine& line : lines) {
        Text(kActionX, y, size, line.action.c_str(), kWhite);
        Text(keyX, y, size, line.keys.c_str(), kYellow);
        if (names.pad) {
            Text(padX, y, size, line.padButtons.c_str(), kYellow);
        }
        y += kControlLineHeight;
    }
}

void ScreenOverlay::DrawIndicator(const MasterVolume& volume) {
    FollowTexts();
    const OverlayTexts& texts = OverlayTextsInUse();
    // One bar per volume step up to the maximum.
    constexpr int kBars = PlayerSettings::kMaxVolume / PlayerSettings::kVolumeStep;
    constexpr int kBarPitch = 12;
    constexpr int kBarWidth = 8;
    char label[64];
    if (volume.Muted()) {
        std::snprintf(label, sizeof label, "%s", texts.muted);
    } else {
        std::snprintf(label, sizeof label, texts.volumeLevel, volume.Percent());
    }
    // The label's room is that of its widest form, so that the bars stay
    // put while the level changes.
    char loudest[64];
    std::snprintf(loudest, sizeof loudest, texts.volumeLevel, PlayerSettings::kMaxVolume);
    cache_.SetSize(kLineSize);
    // Measured at kLineSize, the size the label is drawn at.
    const int labelWidth = std::max(Measure(loudest).inkRight, Measure(texts.muted).inkRight);
    // There is no gap after the last bar, so one pitch's spacing is taken off.
    const int barsWidth = kBars * kBarPitch - (kBarPitch - kBarWidth);
    const int width = kPadding + labelWidth + kPadding + barsWidth + kPadding;
    // Centred, 64 pixels above the bottom edge.
    const Rect panel{(shown_.width - width) / 2, shown_.height - 64, width, 40};
    Shade(shown_, panel);
    Text(panel.x + kPadding, panel.y + 9, kLineSize, label, kWhite);
    // One bar per step, lit up to the level; while muted, dimmed up to the
    // level the sound comes back at, and struck through (so that muted
    // never looks like 0 %).
    const int lit =
        (volume.Percent() + PlayerSettings::kVolumeStep / 2) / PlayerSettings::kVolumeStep;
    const int barsX = panel.x + kPadding + labelWidth + kPadding;
    for (int i = 0; i < kBars; ++i) {
        const Rect bar{barsX + i * kBarPitch, panel.y + 10, kBarWidth, 20};
        // Bars at and past `lit` stay unlit. Below it they are yellow, or dimmed while muted,
        // since Percent is the level the sound returns at.
        FillRect(shown_, bar, i >= lit ? kUnlitBar : volume.Muted() ? kMutedBar : kYellow);
    }
    if (volume.Muted()) {
        FillRect(shown_, Rect{barsX, panel.y + 18, barsWidth, 4}, kMutedStrike);
    }
}

const PixelBuffer& ScreenOverlay::WithIndicator(const PixelBuffer& picture,
                                                const MasterVolume& volume) {
    // Copies only the pixels, so `picture` must have the size given to Open.
    shown_.pixels = picture.pixels;
    DrawIndicator(volume);
    return shown_;
}

const PixelBuffer& ScreenOverlay::WithFastForward(const PixelBuffer& picture) {
    FollowTexts();
    shown_.pixels = picture.pixels;
    const char* label = OverlayTextsInUse().fastForwarding;
    cache_.SetSize(kLineSize);
    const int width = Measure(label).inkRight;
    // A panel in the bottom left, 12 pixels in, as wide as the label's reach plus padding on both
    // sides.
    const Rect panel{12, shown_.height - 48, width + 2 * kPadding, 36};
    Shade(shown_, panel);
    Text(panel.x + kPadding, panel.y + 8, kLineSize, label, kYellow);
    return shown_;
}

const PixelBuffer& ScreenOverlay::WithNotice(const PixelBuffer& picture, const char* notice) {
    FollowTexts();
    shown_.pixels = picture.pixels;
    // Spans the width less 40 pixels on each side, 120 pixels above the bottom edge.
    const Rect panel{40, shown_.height - 120, shown_.width - 80, 48};
    Shade(shown_, panel);
    Centred(panel.x, panel.w, panel.y + 10, kNoticeSize, notice, kYellow);
    return shown_;
}

const PixelBuffer& ScreenOverlay::WithBoardAnswer(const PixelBuffer& picture, const char* answer) {
    FollowTexts();
    shown_.pixels = picture.pixels;
    Shade(shown_, kBoardAnswerArea);
    Centred(kBoardAnswerArea.x, kBoardAnswerArea.w, kBoardAnswerArea.y + 8, kLineSize, answer,
            kWhite);
    return shown_;
}

const PixelBuffer& ScreenOverlay::WithPrompt(const PixelBuffer& picture, const char* prompt,
                                             int opacity) {
    FollowTexts();
    shown_.pixels = picture.pixels;
    // The panel is sized to the prompt's ink, so it shrinks and grows with the text.
    const int width = InkWidth(kLineSize, prompt) + 2 * kPadding;
    const Rect panel{(shown_.width - width) / 2, shown_.height - 52, width, 36};
    // The same opacity goes to the panel and the text, so both fade together.
    Shade(shown_, panel, opacity);
    Centred(panel.x, panel.w, panel.y + 7, kLineSize, prompt, kWhite, opacity);
    return shown_;
}

const PixelBuffer& ScreenOverlay::ScoreTable(const std::vector<ScoreRow>& rows, int selected,
                                             const char* watchKey) {
    constexpr int kTop = 110;
    constexpr int kRowHeight = 28;
    constexpr int kRankX = 80;
    constexpr int kRankWidth = 40;  // "10" and a gap
    constexpr int kGap = 16;
    FollowTexts();
    shown_.pixels = dimmed_.pixels;
    const OverlayTexts& texts = OverlayTextsInUse();
    // Each column as wide as its widest text, all of them at the size of
    // the other lines, smaller while they would not fit the screen.
    int size = kLineSize;
    int yenX = kRankX + kRankWidth;
    int endingX = yenX;
    int dateX = endingX;
    // Unlike LayOutControls, this stops at the smallest size even when it does not fit, so `size`
    // never drops below kSmallestControlSize.
    for (; size >= kSmallestControlSize; size -= 2) {
        int yenWidth = 0;
        int endingWidth = 0;
        int dateWidth = 0;
        cache_.SetSize(size);
        for (const ScoreRow& row : rows) {
            yenWidth = std::max(yenWidth, Measure(row.yen.c_str()).inkRight);
            endingWidth = std::max(endingWidth, Measure(row.ending.c_str()).inkRight);
            dateWidth = std::max(dateWidth, Measure(row.date.c_str()).inkRight);
        }
        endingX = yenX + yenWidth + kGap;
        dateX = endingX + endingWidth + kGap;
        if (dateX + dateWidth <= shown_.width - kRankX || size == kSmallestControlSize) {
            break;
        }
    }
    Centred(0, shown_.width, 30, kHeadingSize, texts.bestRuns, kWhite);
    const int panelX = kRankX - kPanelMargin;
    // The panel always has room for ten rows, whatever the number of rows given.
    Shade(shown_, Rect{panelX, kTop - 10, shown_.width - 2 * panelX, 10 * kRowHeight + 20});
    // With no rows, the notice sits in the panel at row four.
    if (rows.empty()) {
        Centred(0, shown_.width, kTop + 4 * kRowHeight, kLineSize, texts.noRunsYet, kGrey);
    }
    // Ranks count from 1. A `selected` outside 0..rows.size()-1 lights no row.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int y = kTop + i * kRowHeight;
        const bool lit = i == selected;
        if (lit) {
            FillRect(shown_, Rect{panelX + 4, y - 3, shown_.width - 2 * panelX - 8, kRowHeight - 2},
                     0x604820);
        }
        const std::uint32_t rgb = lit ? kYellow : kWhite;
        char rank[16];
        std::snprintf(rank, sizeof rank, "%d", i + 1);
        Text(kRankX, y, size, rank, rgb);
        Text(yenX, y, size, rows[static_cast<std::size_t>(i)].yen.c_str(), rgb);
        Text(endingX, y, size, rows[static_cast<std::size_t>(i)].ending.c_str(), rgb);
        Text(dateX, y, size, rows[static_cast<std::size_t>(i)].date.c_str(), rgb);
    }
    char keys[128];
    std::snprintf(keys, sizeof keys, texts.tableKeys, watchKey);
    // The keys line sits 24 pixels under the ten-row panel: 110 + 280 + 24 = 414.
    Centred(0, shown_.width, kTop + 10 * kRowHeight + 24, kLineSize, keys, kYellow);
    return shown_;
}

const PixelBuffer& ScreenOverlay::EndOfReplay(const PixelBuffer& last, const char* takeOverKey) {
    FollowTexts();
    // Starts from `last` undimmed, unlike the pause screen, so the game stays visible around the
    // panel.
    shown_.pixels = last.pixels;
    const OverlayTexts& texts = OverlayTextsInUse();
    char keys[128];
    std::snprintf(keys, sizeof keys, texts.replayTakeOver, takeOverKey);
    const Rect& panel = kEndNoticeArea;
    Shade(shown_, panel);
    Centred(panel.x, panel.w, panel.y + 8, kNoticeSize, texts.replayEnded, kWhite);
    // The heading is at the panel's top and the keys 50 pixels below it, both inside
    // kEndNoticeArea.
    Centred(panel.x, panel.w, panel.y + 50, kLineSize, keys, kYellow);
    return shown_;
}

}  // namespace kit
