/*
 * Gathers the player's extras around the game loop. OnEvent passes SDL events to the pads and
 * turns them into commands, and Run applies those commands to the pause, quit and volume state,
 * reporting each settings change to the listener. After Start, the loop uses HoldWhilePaused to
 * run the pause screen, Shown to draw the volume indicator, and MergeKeys to add pad input to the
 * key array.
 */
#include "kit/sdl/player_comforts.h"

#include <cstdio>

#include "kit/sdl/frame_pacer.h"
#include "kit/sdl/key_map.h"

namespace kit {

PlayerComforts::PlayerComforts(const PlayerSettings& settings, SettingsListener* listener,
                               PauseWatcher* watcher)
    : settings_(settings), listener_(listener), watcher_(watcher) {
    volume_.Set(settings.volume, settings.muted);
    // Keeps the percent the volume control reports rather than the raw setting, so later reports
    // match the control.
    settings_.volume = volume_.Percent();
}

void PlayerComforts::Start(int width, int height, bool sound) {
    // A second Start is ignored, so the pads and the overlay are opened once until Stop.
    if (started_) {
        return;
    }
    started_ = true;
    sound_ = sound;
    if (sound_) {
        volume_.Apply();
    }
    std::string error;
    if (!pads_.Start(&error)) {
        std::fprintf(stderr, "doromoka: no gamepads (%s); playing with the keyboard\n",
                     error.c_str());
    }
    overlay_.Open(width, height);
}

void PlayerComforts::Stop() {
    if (!started_) {
        return;
    }
    pads_.Stop();
    overlay_.Close();
    started_ = false;
}

void PlayerComforts::OnEvent(const SDL_Event& event) {
    pads_.Handle(event);
    Run(CommandOf(event, paused_));
}

void PlayerComforts::Run(PlayerCommand command) {
    switch (command) {
        case PlayerCommand::kNone:
            break;
        case PlayerCommand::kTogglePause:
            if (paused_) {
                paused_ = false;
            } else {
                // Not paused yet: a second toggle before HoldWhilePaused runs cancels the pending
                // request.
                pauseWanted_ = !pauseWanted_;
            }
            break;
        case PlayerCommand::kPause:
            // kPause only asks for a pause; it never resumes one.
            if (!paused_) {
                pauseWanted_ = true;
            }
            break;
        case PlayerCommand::kQuit:
            quit_ = true;
            break;
        case PlayerCommand::kVolumeDown:
        case PlayerCommand::kVolumeUp: {
            // A step while muted also brings the sound back.
            const bool stepped = volume_.Step(command == PlayerCommand::kVolumeUp ? 1 : -1);
            // True here means the sound is still muted after the step, so the toggle below brings
            // the sound back.
            const bool unmuted = volume_.Muted();
            if (unmuted) {
                volume_.ToggleMute();
            }
            if (stepped || unmuted) {
                VolumeChanged();
            }
            // Every volume key shows the indicator for kIndicatorNs, even at a limit where nothing
            // stepped.
            indicatorUntil_ = MonotonicNs() + kIndicatorNs;
            break;
        }
        case PlayerCommand::kToggleMute:
            volume_.ToggleMute();
            VolumeChanged();
            indicatorUntil_ = MonotonicNs() + kIndicatorNs;
            break;
    }
}

void PlayerComforts::VolumeChanged() {
    if (sound_) {
        volume_.Apply();
    }
    settings_.volume = volume_.Percent();
    settings_.muted = volume_.Muted();
    Tell();
}

void PlayerComforts::DisplayChanged(bool fullscreen, bool pixelPerfect) {
    // Unchanged display settings tell the listener nothing.
    if (settings_.fullscreen == fullscreen && settings_.pixelPerfect == pixelPerfect) {
        return;
    }
    settings_.fullscreen = fullscreen;
    settings_.pixelPerfect = pixelPerfect;
    Tell();
}

void PlayerComforts::Tell() {
    if (listener_ != nullptr) {
        listener_->SettingsChanged(settings_);
    }
}

const PixelBuffer& PlayerComforts::Shown(const PixelBuffer& back) {
    // Before Start, or once the indicator's time is up, the back buffer is shown as it is.
    if (!started_ || MonotonicNs() >= indicatorUntil_) {
        return back;
    }
    return overlay_.WithIndicator(back, volume_);
}

ControlNames PlayerComforts::Names() const {
    ControlNames names;
    // The game reads Z by its place; the player's layout may print Y or W there.
    names.punchKey = KeyLabelAt(SDL_SCANCODE_Z, "Z");
    names.pad = pads_.Count() > 0;
    names.padButtons = ButtonNamesOf(pads_.FirstType());
    names.replay = replay_;
    return names;
}

bool PlayerComforts::HoldWhilePaused(const PixelBuffer& back, const ShowFn& show,
                                     const PollFn& poll) {
    // Only a pending request starts a pause, and never after a quit; false tells the caller that
    // nothing was held.
    if (!started_ || !pauseWanted_ || quit_) {
        return false;
    }
    pauseWanted_ = false;
    paused_ = true;
    if (sound_) {
        PauseAllSound();
    }
    overlay_.BeginPause(back);
    // Each tick draws the pause screen, lets the watcher act, sleeps kPauseTickNs and then polls.
    // Run clearing paused_, a quit, or poll returning false ends the loop.
    for (int tick = 0; paused_ && !quit_; ++tick) {
        show(overlay_.PauseScreen(Names(), volume_));
        if (watcher_ != nullptr) {
            watcher_->WhilePaused(tick);
        }
        SleepUntilNs(MonotonicNs() + kPauseTickNs);
        if (!poll()) {
            break;
        }
    }
    paused_ = false;
    if (sound_) {
        ResumeAllSound();
    }
    // Tells the key state and the pads that a pause ended before the game reads input again.
    keys_.Resumed();
    pads_.ForgetTaps();
    return true;
}

void PlayerComforts::MergeKeys(char* keys) {
    // Pad input is added to the array first, so that keys_ works on keyboard and pad together.
    pads_.AddHeldKeys(keys);
    pads_.AddTappedKeys(keys);
    keys_.Apply(keys);
}

}  // namespace kit
