/*
 * Defines the Japanese and English overlay tables and a file-wide pointer to the table shown. The
 * pointer starts at Japanese and is switched by UseOverlayTexts, and OverlayTextsFor picks a table
 * from a language code.
 */
#include "kit/sdl/overlay_texts.h"

namespace kit {

// The %d%% fields are printf formats: %d takes the percent and %% prints a percent sign, so 70
// shows as 音量 70%.
const OverlayTexts kJapaneseOverlayTexts = {
    .paused = "一時停止",
    .walk = "移動",
    .punch = "パンチ・決定",
    .pauseResume = "一時停止・再開",
    .quit = "終了（一時停止中）",
    .volume = "音量",
    .mute = "消音",
    .arrowKeys = "矢印キー",
    .padWalk = "十字・左スティック",
    .keyboard = "キーボード",
    .pad = "パッド",
    .volumeLevel = "音量 %d%%",
    .muted = "消音中",
    .fastForward = "早送り",
    .quitReplay = "終了",
    .fastForwarding = "早送り ×4",
    .replayEnded = "再生はここまで",
    .replayTakeOver = "%s：タイトルから遊ぶ　Q：終了",
    .scoreTable = "記録（タイトルで）",
    .bestRuns = "記録",
    .noRunsYet = "まだ記録はありません",
    .scoreTableKeys = "上下：選ぶ　%s：再生を見る　Esc：戻る",
};

const OverlayTexts kEnglishOverlayTexts = {
    .paused = "Paused",
    .walk = "Walk",
    .punch = "Punch, go on",
    .pauseResume = "Pause, resume",
    .quit = "Quit (when paused)",
    .volume = "Volume",
    .mute = "Mute",
    .arrowKeys = "Arrow keys",
    .padWalk = "D-pad, left stick",
    .keyboard = "Keyboard",
    .pad = "Pad",
    .volumeLevel = "Volume %d%%",
    .muted = "Muted",
    .fastForward = "Fast forward",
    .quitReplay = "Quit",
    .fastForwarding = "Fast forward ×4",
    .replayEnded = "End of the replay",
    .replayTakeOver = "%s: play from the title    Q: quit",
    .scoreTable = "Best runs (at the title)",
    .bestRuns = "Best runs",
    .noRunsYet = "No runs kept yet",
    .scoreTableKeys = "Up, Down: choose    %s: watch    Esc: back",
};

namespace {

// Holds whatever table UseOverlayTexts was given, so a table passed there must outlive its use.
const OverlayTexts* inUse = &kJapaneseOverlayTexts;

}  // namespace

const OverlayTexts& OverlayTextsFor(const char* language) {
    // Only "en" alone or followed by an underscore counts, so "en_GB.UTF-8" is English while "eng"
    // or "EN" get Japanese. Short-circuiting stops reading at the first character that fails.
    const bool english = language != nullptr && language[0] == 'e' && language[1] == 'n' &&
                         (language[2] == '\0' || language[2] == '_');
    return english ? kEnglishOverlayTexts : kJapaneseOverlayTexts;
}

void UseOverlayTexts(const OverlayTexts& texts) {
    inUse = &texts;
}

const OverlayTexts& OverlayTextsInUse() {
    return *inUse;
}

}  // namespace kit
