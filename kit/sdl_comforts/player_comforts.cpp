#include "kit/sdl_comforts/player_comforts.h"

#include <cstdio>

#include "kit/frame_pacer.h"
#include "kit/overlay_texts.h"
#include "kit/sdl/key_map.h"

namespace kit {

PlayerComforts::PlayerComforts(const PlayerSettings& settings, SettingsListener* listener,
                               PauseWatcher* watcher)
    : controls_(settings, listener), watcher_(watcher) {}

void PlayerComforts::Start(int width, int height, bool sound) {
    if (started_) {
        return;
    }
    started_ = true;
    sound_.SetPlaying(sound);
    std::string error;
    if (!pads_.Start(&error)) {
        std::fprintf(stderr, "doromoka: no gamepads (%s); playing with the keyboard\n",
                     error.c_str());
    }
    overlay_.Open(width, height);
    controls_.Start(&sound_);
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
    controls_.Stop();
    started_ = false;
}

void PlayerComforts::OnEvent(const SDL_Event& event) {
    pads_.Handle(event);
    if ((event.type == SDL_KEYDOWN && event.key.repeat == 0) ||
        event.type == SDL_CONTROLLERBUTTONDOWN) {
        controls_.Pressed(event.type == SDL_CONTROLLERBUTTONDOWN);
    }
    if (tableOpen_) {
        OnTableEvent(event);
        return;
    }
    if (OpensTable(event)) {
        tableWanted_ = true;
        return;
    }
    controls_.Run(CommandOf(event, controls_.Paused()));
}

bool PlayerComforts::OpensTable(const SDL_Event& event) const {
    // S by what it reads, as Q and M are.
    return board_ != nullptr && board_->atTitle && !controls_.Paused() && !replay_ &&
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
    // A replay's viewer has notices of its own.
    return controls_.Overlaid(
        overlay_, *picture, [this] { return PromptText(); }, replay_);
}

void PlayerComforts::SetZRole(ZRole role) {
    controls_.SetZRole(role);
}

int PlayerComforts::PromptOpacity() const {
    return replay_ ? 0 : controls_.PromptOpacity();
}

std::string PlayerComforts::PromptText() const {
    const char* key = controls_.PromptPadLast() ? ButtonNamesOf(pads_.TypeInUse()).south
                                                : KeyLabelAt(SDL_SCANCODE_Z, "Z");
    return kit::PromptText(key, board_ != nullptr && board_->atTitle);
}

ControlNames PlayerComforts::Names() const {
    ControlNames names;
    // The game reads Z by its place; the player's layout may print Y or W there.
    names.punchKey = KeyLabelAt(SDL_SCANCODE_Z, "Z");
    names.pad = pads_.Count() > 0;
    names.padButtons = ButtonNamesOf(pads_.TypeInUse());
    names.replay = replay_;
    names.hudOutline = controls_.Settings().hudOutline;
    if (board_ != nullptr) {
        names.best = board_->best;
    }
    return names;
}

bool PlayerComforts::HoldWhilePaused(const PixelBuffer& back, const ShowFn& show,
                                     const PollFn& poll) {
    if (!started_ || !controls_.HoldPauseScreen(
                         overlay_, back, [this] { return Names(); }, show, poll, watcher_)) {
        return false;
    }
    pads_.ForgetTaps();
    return true;
}

void PlayerComforts::MergeKeys(char* keys) {
    pads_.AddHeldKeys(keys);
    pads_.AddTappedKeys(keys);
    controls_.MergeKeys(keys);
}

bool PlayerComforts::HoldWhileTable(const PixelBuffer& back, const ShowFn& show,
                                    const PollFn& poll) {
    if (!started_ || !tableWanted_ || controls_.QuitWanted() || board_ == nullptr) {
        tableWanted_ = false;
        return false;
    }
    tableWanted_ = false;
    tableOpen_ = true;
    selected_ = 0;
    overlay_.BeginPause(back);
    for (int tick = 0; tableOpen_ && !controls_.QuitWanted(); ++tick) {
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
    controls_.Resumed();  // Z and Esc stay up for the game until let go
    return true;
}

}  // namespace kit
