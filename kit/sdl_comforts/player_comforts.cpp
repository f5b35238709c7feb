/*
 * Joins the desktop window's comforts. Each SDL event reaches the gamepads first, then tells the
 * controls which device was used last. While the kept-runs table is open the event goes to it;
 * otherwise it goes to S or to the player's commands. Shown draws the table's notices and then the
 * controls' overlay over the game's picture. Before Start, Shown returns the game's picture
 * unchanged and both Hold calls return false.
 */
#include "kit/sdl_comforts/player_comforts.h"

#include <cstdio>

#include "kit/overlay_texts.h"
#include "kit/sdl/key_map.h"

namespace kit {
namespace {

// What `event` does in the open table: Z by its place, as the game reads
// it; Esc by what it reads.
TableInput TableInputOf(const SDL_Event& event) {
    // Arrows count on every press and on key repeat, so holding one keeps moving the choice; Z and
    // Esc count only on their first press.
    if (event.type == SDL_KEYDOWN) {
        const SDL_Scancode place = event.key.keysym.scancode;
        const bool once = event.key.repeat == 0;
        if (place == SDL_SCANCODE_UP) {
            return TableInput::kUp;
        }
        if (place == SDL_SCANCODE_DOWN) {
            return TableInput::kDown;
        }
        if (place == SDL_SCANCODE_Z && once) {
            return TableInput::kPick;
        }
        if (event.key.keysym.sym == SDLK_ESCAPE && once) {
            return TableInput::kBack;
        }
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (static_cast<SDL_GameControllerButton>(event.cbutton.button)) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return TableInput::kUp;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return TableInput::kDown;
            case SDL_CONTROLLER_BUTTON_A:
                return TableInput::kPick;
            case SDL_CONTROLLER_BUTTON_B:
            case SDL_CONTROLLER_BUTTON_START:
                return TableInput::kBack;
            default:
                break;
        }
    }
    return TableInput::kOther;
}

}  // namespace

PlayerComforts::PlayerComforts(const PlayerSettings& settings, SettingsListener* listener,
                               PauseWatcher* watcher)
    : controls_(settings, listener), watcher_(watcher) {}

void PlayerComforts::Start(int width, int height, bool sound) {
    // A second Start is ignored, so the pads and the overlay are opened once; Stop clears the flag
    // so a later Start can open them again.
    if (started_) {
        return;
    }
    started_ = true;
    sound_.SetPlaying(sound);
    std::string error;
    // Finding no gamepads does not stop Start: one line goes to stderr and play carries on with
    // the keyboard.
    if (!pads_.Start(&error)) {
        std::fprintf(stderr, "doromoka: no gamepads (%s); playing with the keyboard\n",
                     error.c_str());
    }
    overlay_.Open(width, height);
    controls_.Start(&sound_);
}

void PlayerComforts::PrepareTexts() {
    overlay_.Prepare(table_.Words());
}

void PlayerComforts::Stop() {
    if (!started_) {
        return;
    }
    pads_.Stop();
    overlay_.Close();
    controls_.Stop();
    started_ = false;
}

void PlayerComforts::OnEvent(const SDL_Event& event) {
    pads_.Handle(event);
    // A first key press or any pad button records the device used last; PromptText reads that
    // record to choose which button to name.
    if ((event.type == SDL_KEYDOWN && event.key.repeat == 0) ||
        event.type == SDL_CONTROLLERBUTTONDOWN) {
        controls_.Pressed(event.type == SDL_CONTROLLERBUTTONDOWN);
    }
    // While the table is open it takes every event, and the player's commands see none of them.
    if (table_.Open()) {
        table_.Press(TableInputOf(event));
        return;
    }
    // S by what it reads, as Q and M are.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_s &&
        table_.AskTable(controls_.Paused())) {
        return;
    }
    controls_.Run(CommandOf(event, controls_.Paused()));
}

const PixelBuffer& PlayerComforts::Shown(const PixelBuffer& back) {
    if (!started_) {
        return back;
    }
    // A replay's viewer has notices of its own.
    return controls_.Overlaid(
        overlay_, table_.WithNotices(overlay_, back), [this] { return PromptText(); }, replay_);
}

void PlayerComforts::SetZRole(ZRole role) {
    controls_.SetZRole(role);
}

int PlayerComforts::PromptOpacity() const {
    return replay_ ? 0 : controls_.PromptOpacity();
}

std::string PlayerComforts::PromptText() const {
    // Names the pad's south button when a pad was pressed last; otherwise it uses the label
    // KeyLabelAt gives for Z's place in the player's layout.
    const char* key = controls_.PromptPadLast() ? ButtonNamesOf(pads_.TypeInUse()).south
                                                : KeyLabelAt(SDL_SCANCODE_Z, "Z");
    return kit::PromptText(key, table_.AtTitle());
}

ControlNames PlayerComforts::Names() const {
    ControlNames names;
    // The game reads Z by its place; the player's layout may print Y or W there.
    names.punchKey = KeyLabelAt(SDL_SCANCODE_Z, "Z");
    names.pad = pads_.Count() > 0;
    names.padButtons = ButtonNamesOf(pads_.TypeInUse());
    names.replay = replay_;
    names.hudOutline = controls_.Settings().hudOutline;
    names.best = table_.Best();
    return names;
}

bool PlayerComforts::HoldWhilePaused(const PixelBuffer& back, const ShowFn& show,
                                     const PollFn& poll) {
    if (!started_ || !controls_.HoldPauseScreen(
                         overlay_, back, [this] { return Names(); }, show, poll, watcher_)) {
        return false;
    }
    // Taps made on the pads during the pause are dropped, so they do not reach the game once play
    // resumes.
    pads_.ForgetTaps();
    return true;
}

void PlayerComforts::MergeKeys(char* keys) {
    // The pads' keys are merged before controls_.MergeKeys runs, so that last step sees them
    // already in `keys`.
    pads_.AddHeldKeys(keys);
    pads_.AddTappedKeys(keys);
    controls_.MergeKeys(keys);
}

bool PlayerComforts::HoldWhileTable(const PixelBuffer& back, const ShowFn& show,
                                    const PollFn& poll) {
    return started_ && table_.HoldTable(overlay_, controls_, back, KeyLabelAt(SDL_SCANCODE_Z, "Z"),
                                        show, poll, watcher_);
}

}  // namespace kit
