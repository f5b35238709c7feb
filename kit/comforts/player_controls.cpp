/*
 * PlayerControls turns the player's commands into state: Run sets the pause request, quit flag,
 * volume and HUD outline, and each setting change goes through Tell to the listener. A due pause
 * is held by HoldWhilePaused or HoldPauseScreen, which loop until Run clears paused_ or sets
 * quit_. MergeKeys filters each frame's key bytes, and Overlaid draws the volume indicator and the
 * prompt over the picture. Start must come first: PauseDue stays false until it has run, and Stop
 * turns the outlines off again.
 */
#include "kit/comforts/player_controls.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "kit/kit.h"
#include "kit/overlay_texts.h"

namespace kit {

std::int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PlayerControls::PlayerControls(const PlayerSettings& settings, SettingsListener* listener)
    : settings_(settings), listener_(listener) {
    volume_.Set(settings.volume, settings.muted);
    // The clamped level is stored back, so the settings later told to the listener hold a level
    // within 0..kMaxVolume even when the given one was outside it.
    settings_.volume = volume_.Percent();
}

void PlayerControls::Start(SoundControls* sound) {
    // A second Start is ignored, so the sound chosen the first time stays.
    if (started_) {
        return;
    }
    started_ = true;
    // A sound that is not Playing is dropped, so volume changes and pauses leave it alone.
    sound_ = sound != nullptr && sound->Playing() ? sound : nullptr;
    if (sound_ != nullptr) {
        volume_.Apply(*sound_);
    }
    SetTextOutlines(settings_.hudOutline);
}

void PlayerControls::Stop() {
    if (started_) {
        SetTextOutlines(false);
        started_ = false;
    }
}

void PlayerControls::Run(PlayerCommand command) {
    switch (command) {
        case PlayerCommand::kNone:
            break;
        case PlayerCommand::kTogglePause:
            // While the hold loop runs, this resumes. Otherwise it flips the request, so a second
            // press before the pause begins cancels it.
            if (paused_) {
                paused_ = false;
            } else {
                pauseWanted_ = !pauseWanted_;
            }
            break;
        case PlayerCommand::kPause:
            // Losing the focus only asks for a pause: it never cancels one and does nothing during
            // one.
            if (!paused_) {
                pauseWanted_ = true;
            }
            break;
        case PlayerCommand::kQuit:
            quit_ = true;
            break;
        case PlayerCommand::kVolumeDown:
        case PlayerCommand::kVolumeUp: {
            // While muted a step sets the level the sound comes back at;
            // the indicator shows it and the sound stays off.
            if (volume_.Step(command == PlayerCommand::kVolumeUp ? 1 : -1)) {
                VolumeChanged();
            }
            // The indicator shows even when Step returned false, so a press at either end still
            // shows the level.
            indicatorUntil_ = SteadyNs() + kIndicatorNs;
            break;
        }
        case PlayerCommand::kToggleMute:
            volume_.ToggleMute();
            VolumeChanged();
            indicatorUntil_ = SteadyNs() + kIndicatorNs;
            break;
        case PlayerCommand::kToggleHudOutline:
            settings_.hudOutline = !settings_.hudOutline;
            SetTextOutlines(settings_.hudOutline);
            Tell();
            break;
    }
}

void PlayerControls::VolumeChanged() {
    if (sound_ != nullptr) {
        volume_.Apply(*sound_);
    }
    settings_.volume = volume_.Percent();
    settings_.muted = volume_.Muted();
    Tell();
}

void PlayerControls::DisplayChanged(bool fullscreen, bool pixelPerfect) {
    // Unchanged display settings are not told to the listener.
    if (settings_.fullscreen == fullscreen && settings_.pixelPerfect == pixelPerfect) {
        return;
    }
    settings_.fullscreen = fullscreen;
    settings_.pixelPerfect = pixelPerfect;
    Tell();
}

void PlayerControls::Tell() {
    if (listener_ != nullptr) {
        listener_->SettingsChanged(settings_);
    }
}

bool PlayerControls::HoldWhilePaused(const std::function<const PixelBuffer&()>& screen,
                                     const ShowFn& show, const PollFn& poll,
                                     PauseWatcher* watcher) {
    if (!PauseDue()) {
        return false;
    }
    // The request is cleared so this pause begins only once. paused_ set here is what lets Run's
    // toggle end the loop.
    pauseWanted_ = false;
    paused_ = true;
    if (sound_ != nullptr) {
        sound_->PauseAll();
    }
    // The loop ends when Run clears paused_ or sets quit_, or when poll returns false because the
    // window closed.
    for (int tick = 0; paused_ && !quit_; ++tick) {
        show(screen());
        if (watcher != nullptr) {
            watcher->WhilePaused(tick);
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(kPauseTickNs));
        if (!poll()) {
            break;
        }
    }
    // This runs however the loop ended. keys_ is told, so keys pressed during the pause stay up
    // for the game.
    paused_ = false;
    if (sound_ != nullptr) {
        sound_->ResumeAll();
    }
    keys_.Resumed();
    return true;
}

bool PlayerControls::HoldPauseScreen(ScreenOverlay& overlay, const PixelBuffer& back,
                                     const std::function<ControlNames()>& names, const ShowFn& show,
                                     const PollFn& poll, PauseWatcher* watcher) {
    if (!PauseDue()) {
        return false;
    }
    // The back picture is taken once. The lambda rebuilds the pause screen each tick from names()
    // and the current volume, so a volume step shows at once.
    overlay.BeginPause(back);
    return HoldWhilePaused(
        [&]() -> const PixelBuffer& { return overlay.PauseScreen(names(), volume_); }, show, poll,
        watcher);
}

void PlayerControls::MergeKeys(char* keys) {
    // Go-on keys are added before the filter, so Enter or Space standing for Z are also held up
    // after a pause.
    AddGoOnKeys(keys, zRole_);
    keys_.Apply(keys);
}

const PixelBuffer& PlayerControls::Overlaid(ScreenOverlay& overlay, const PixelBuffer& picture,
                                            const std::function<std::string()>& promptText,
                                            bool noPrompt) const {
    const PixelBuffer* shown = &picture;
    // The indicator goes on first and the prompt is drawn over its result; each step builds on the
    // buffer the previous one returned.
    if (SteadyNs() < indicatorUntil_) {
        shown = &overlay.WithIndicator(*shown, volume_);
    }
    // promptText is called only when the opacity is above 0, so the text is not built while the
    // prompt is hidden.
    if (const int opacity = noPrompt ? 0 : PromptOpacity(); opacity > 0) {
        shown = &overlay.WithPrompt(*shown, promptText().c_str(), opacity);
    }
    return *shown;
}

std::string PromptText(const char* key, bool atTitle) {
    char text[128];
    const OverlayTexts& texts = OverlayTextsInUse();
    // The chosen format takes the key as its one argument; text longer than 127 bytes is cut off
    // by snprintf.
    std::snprintf(text, sizeof text, atTitle ? texts.promptStart : texts.prompt, key);
    return text;
}

}  // namespace kit
