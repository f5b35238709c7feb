// Every text the window shows over the game's picture: the pause screen,
// the volume indicator, the prompt to go on, the table of kept runs and a
// replay's notices. The kit holds none of its own: the program hands them
// over in the player's language, from its message catalogue, with the face
// that language is drawn in. Until then every text is empty.
#pragma once

namespace kit {

struct OverlayTexts {
    const char* face = "";       // the screen face the language is drawn in
    const char* brushFace = "";  // the game's own face, where the first is missing
    const char* paused = "";     // the pause screen's heading
    const char* keyboard = "";   // heading of the keys' column
    const char* pad = "";        // heading of the pad's column
    // Two names of keys or buttons for one thing; printf format of two %s.
    const char* either = "";
    // The controls, one line each: what it does, then its keys (as printed
    // on them). Z's own key is named as the player's layout prints it.
    const char* walk = "";
    const char* walkKeys = "";
    const char* walkPad = "";
    const char* punch = "";
    const char* goOn = "";  // Enter and Space, outside the round
    const char* goOnKeys = "";
    const char* pauseResume = "";
    const char* pauseKeys = "";
    const char* quit = "";
    const char* quitKeys = "";
    const char* volume = "";
    const char* volumeKeys = "";
    const char* mute = "";
    const char* muteKeys = "";
    const char* fullscreen = "";
    const char* fullscreenKeys = "";
    const char* pixelPerfect = "";
    const char* pixelPerfectKeys = "";
    const char* hudOutline = "";  // printf format; %s: outlineOn or outlineOff
    const char* hudOutlineKeys = "";
    const char* outlineOn = "";
    const char* outlineOff = "";
    const char* scoreTable = "";  // the table of kept runs, at the title
    const char* scoreTableKeys = "";
    // The volume indicator.
    const char* volumeLevel = "";  // printf format of the level, in percent
    const char* muted = "";
    // The prompt to go on; printf format, %s: the key or the pad's button.
    const char* prompt = "";
    const char* promptStart = "";  // the same at the title, where Z starts the game
    const char* tap = "";          // in the prompt's %s on a touch screen (the page)
    // Watching a replay.
    const char* fastForward = "";  // the pause screen's line for its key
    const char* fastForwardKeys = "";
    const char* quitReplay = "";      // the pause screen's line for Q, which quits at any time
    const char* fastForwarding = "";  // the label shown while it runs four times as fast
    const char* replayEnded = "";     // the notice when the script is used up
    const char* replayTakeOver = "";  // printf format of its keys; %s: the key in Z's place
    // The table of kept runs, opened at the title.
    const char* bestRuns = "";   // the table's heading
    const char* noRunsYet = "";  // the table while it is empty
    const char* tableKeys = "";  // printf format of its keys; %s: the key in Z's place
};

// Shows `texts` from now on; the texts themselves are not copied and must
// stay as long as they are shown.
void UseOverlayTexts(const OverlayTexts& texts);
// The texts shown.
const OverlayTexts& OverlayTextsInUse();

}  // namespace kit
