#include "kit/sdl_comforts/player_comforts.h"

#include <cstdio>

#include "kit/frame_pacer.h"
#include "kit/overlay_texts.h"
#include "kit/sdl/key_map.h"

namespace kit {

PlayerComforts::PlayerComforts(const PlayerSettings& settings, SettingsListener* listener,
                               PauseWatcher* watcher)
    : settings_(settings), listener_(listener), watcher_(watcher) {
    volume_.Set(settings.volume, settings.muted);
    settings_.volume = volume_.Percent();
}

void PlayerComforts::Start(int width, int height, bool sound) {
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
    SetTextOutlines(settings_.hudOutline);
}

void PlayerComforts::PrepareTexts() {
    overlay_.Prepare(board_ != nullptr ? board_->words.c_str() : "");
}

void PlayerComforts::Stop() {
    if (!started_) {
        return;
    }
    pads_.Stop();
    overlay_.Close();
    SetTextOutlines(false);
    started_ = false;
}

void PlayerComforts::OnEvent(const SDL_Event& event) {
    pads_.Handle(event);
    if ((event.type == SDL_KEYDOWN && event.key.repeat == 0) ||
        event.type == SDL_CONTROLLERBUTTONDOWN) {
        prompt_.Pressed(MonotonicNs(), event.type == SDL_CONTROLLERBUTTONDOWN);
    }
    if (tableOpen_) {
        OnTableEvent(event);
        return;
    }
    if (OpensTable(event)) {
        tableWanted_ = true;
        return;
    }
    Run(CommandOf(event, paused_));
}

bool PlayerComforts::OpensTable(const SDL_Event& event) const {
    // S by what it reads, as Q and M are.
    return board_ != nullptr && board_->atTitle && !paused_ && !replay_ &&
           event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_s;
}

void PlayerComforts::OnTableEvent(const SDL_Event& event) {
    const int count = static_cast<int>(board_->rows.size());
    bool up = false;
    bool down = false;
    bool pick = false;
    bool back = false;
    if (event.type == SDL_KEYDOWN) {
        // Z by its place, as the game reads it; Esc by what it reads.
        const SDL_Scancode place = event.key.keysym.scancode;
        up = place == SDL_SCANCODE_UP;
        down = place == SDL_SCANCODE_DOWN;
        pick = place == SDL_SCANCODE_Z && event.key.repeat == 0;
        back = event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0;
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
        up = button == SDL_CONTROLLER_BUTTON_DPAD_UP;
        down = button == SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        pick = button == SDL_CONTROLLER_BUTTON_A;
        back = button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START;
    }
    if (up && selected_ > 0) {
        --selected_;
    } else if (down && selected_ + 1 < count) {
        ++selected_;
    } else if (pick && count > 0) {
        board_->chosen = selected_ + 1;
        tableOpen_ = false;
    } else if (back) {
        tableOpen_ = false;
    }
}

void PlayerComforts::Run(PlayerCommand command) {
    switch (command) {
        case PlayerCommand::kNone:
            break;
        case PlayerCommand::kTogglePause:
            if (paused_) {
                paused_ = false;
            } else {
                pauseWanted_ = !pauseWanted_;
            }
            break;
        case PlayerCommand::kPause:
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
            indicatorUntil_ = MonotonicNs() + kIndicatorNs;
            break;
        }
        case PlayerCommand::kToggleMute:
            volume_.ToggleMute();
            VolumeChanged();
            indicatorUntil_ = MonotonicNs() + kIndicatorNs;
            break;
        case PlayerCommand::kToggleHudOutline:
            settings_.hudOutline = !settings_.hudOutline;
            SetTextOutlines(settings_.hudOutline);
            Tell();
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
    if (!started_) {
        return back;
    }
    const std::int64_t now = MonotonicNs();
    const PixelBuffer* picture = &back;
    if (board_ != nullptr && board_->noticeSerial != noticeSerial_) {
        noticeSerial_ = board_->noticeSerial;
        noticeUntil_ = now + kNoticeNs;
    }
    if (board_ != nullptr && now < noticeUntil_) {
        picture = &overlay_.WithNotice(*picture, board_->notice.c_str());
    }
    if (board_ != nullptr && board_->boardAnswerSerial != boardAnswerSerial_) {
        boardAnswerSerial_ = board_->boardAnswerSerial;
        boardAnswerUntil_ = now + kBoardAnswerNs;
    }
    if (board_ != nullptr && now < boardAnswerUntil_) {
        picture = &overlay_.WithBoardAnswer(*picture, board_->boardAnswer.c_str());
    }
    if (now < indicatorUntil_) {
        picture = &overlay_.WithIndicator(*picture, volume_);
    }
    if (const int opacity = PromptOpacity(); opacity > 0) {
        picture = &overlay_.WithPrompt(*picture, PromptText().c_str(), opacity);
    }
    return *picture;
}

void PlayerComforts::SetZRole(ZRole role) {
    zRole_ = role;
    prompt_.RoleNow(role, MonotonicNs());
}

int PlayerComforts::PromptOpacity() const {
    // A replay's viewer has notices of its own.
    return replay_ ? 0 : prompt_.Opacity(MonotonicNs());
}

std::string PlayerComforts::PromptText() const {
    const char* key = prompt_.PadLast() ? ButtonNamesOf(pads_.TypeInUse()).south
                                        : KeyLabelAt(SDL_SCANCODE_Z, "Z");
    char text[128];
    const OverlayTexts& texts = OverlayTextsInUse();
    const bool atTitle = board_ != nullptr && board_->atTitle;
    std::snprintf(text, sizeof text, atTitle ? texts.promptStart : texts.prompt, key);
    return text;
}

ControlNames PlayerComforts::Names() const {
    ControlNames names;
    // The game reads Z by its place; the player's layout may print Y or W there.
    names.punchKey = KeyLabelAt(SDL_SCANCODE_Z, "Z");
    names.pad = pads_.Count() > 0;
    names.padButtons = ButtonNamesOf(pads_.TypeInUse());
    names.replay = replay_;
    names.hudOutline = settings_.hudOutline;
    if (board_ != nullptr) {
        names.best = board_->best;
    }
    return names;
}

bool PlayerComforts::HoldWhilePaused(const PixelBuffer& back, const ShowFn& show,
                                     const PollFn& poll) {
    if (!started_ || !pauseWanted_ || quit_) {
        return false;
    }
    pauseWanted_ = false;
    paused_ = true;
    if (sound_) {
        PauseAllSound();
    }
    overlay_.BeginPause(back);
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
    keys_.Resumed();
    pads_.ForgetTaps();
    return true;
}

void PlayerComforts::MergeKeys(char* keys) {
    pads_.AddHeldKeys(keys);
    pads_.AddTappedKeys(keys);
    AddGoOnKeys(keys, zRole_);
    keys_.Apply(keys);
}

bool PlayerComforts::HoldWhileTable(const PixelBuffer& back, const ShowFn& show,
                                    const PollFn& poll) {
    if (!started_ || !tableWanted_ || quit_ || board_ == nullptr) {
        tableWanted_ = false;
        return false;
    }
    tableWanted_ = false;
    tableOpen_ = true;
    selected_ = 0;
    overlay_.BeginPause(back);
    for (int tick = 0; tableOpen_ && !quit_; ++tick) {
        show(overlay_.ScoreTable(board_->rows, selected_, KeyLabelAt(SDL_SCANCODE_Z, "Z")));
        if (watcher_ != nullptr) {
            watcher_->WhilePaused(tick);
        }
        SleepUntilNs(MonotonicNs() + kPauseTickNs);
        if (!poll()) {
            break;
        }
    }
    tableOpen_ = false;
    keys_.Resumed();  // Z and Esc stay up for the game until let go
    return true;
}

}  // namespace kit
