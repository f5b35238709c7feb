// Every text the window shows over the game's picture (the pause screen, the
// volume indicator and the replay's notices), in one place, in Japanese like
// the game's own texts and in English beside them.
#pragma once

namespace kit {

struct OverlayTexts {
    const char* paused;  // the pause screen's heading
    // The controls, one line each: what it does, then its keys and buttons.
    const char* walk;
    const char* punch;
    const char* pauseResume;
    const char* quit;
    const char* volume;
    const char* mute;
    const char* arrowKeys;    // the keys that walk
    const char* padWalk;      // the pad's parts that walk
    const char* keyboard;     // heading of the keys' column
    const char* pad;          // heading of the pad's column
    const char* volumeLevel;  // printf format of the level, in percent
    const char* muted;
    // Watching a replay.
    const char* fastForward;     // the pause screen's line for F
    const char* quitReplay;      // the pause screen's line for Q, which quits at any time
    const char* fastForwarding;  // the label shown while it runs four times as fast
    const char* replayEnded;     // the notice when the script is used up
    const char* replayTakeOver;  // printf format of its keys; %s: the key in Z's place
    // The table of kept runs, opened at the title.
    const char* scoreTable;      // the pause screen's line for its key
    const char* bestRuns;        // the table's heading
    const char* noRunsYet;       // the table while it is empty
    const char* scoreTableKeys;  // printf format of its keys; %s: the key in Z's place
};

extern const OverlayTexts kJapaneseOverlayTexts;
extern const OverlayTexts kEnglishOverlayTexts;

// The texts for a language code ("en", "ja", ...): English for English,
// Japanese, the game's own language, for every other.
const OverlayTexts& OverlayTextsFor(const char* language);
// Shows `texts` from now on (Japanese until then).
void UseOverlayTexts(const OverlayTexts& texts);
// The texts shown.
const OverlayTexts& OverlayTextsInUse();

}  // namespace kit
