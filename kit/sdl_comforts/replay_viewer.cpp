/*
 * Steers a replay's viewing from SDL events and decides which passes are shown. OnEvent only sets
 * flags that the caller reads each pass, and NextPass counts the pictures skipped while
 * fast-forwarding. HoldAtEnd runs its own show-and-poll loop over the last picture until Z, the
 * pad's A button or Q is pressed, or the window closes.
 */
#include "kit/sdl_comforts/replay_viewer.h"

#include "kit/frame_pacer.h"
#include "kit/sdl/key_map.h"
#include "kit/sdl_comforts/volume.h"

namespace kit {

ReplayViewer::ReplayViewer(int width, int height, bool sound, PauseWatcher* watcher)
    : sound_(sound), watcher_(watcher) {
    overlay_.Open(width, height);
}

ReplayViewer::~ReplayViewer() {
    overlay_.Close();
}

void ReplayViewer::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        // At the end only A hands the game over; every other pad button is ignored.
        if (atEnd_ && event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
            takeOver_ = true;
        }
        return;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
        return;
    }
    // Z by its place, as the game reads it; F and Q by what they read.
    if (atEnd_ && event.key.keysym.scancode == SDL_SCANCODE_Z) {
        takeOver_ = true;
    } else if (event.key.keysym.sym == SDLK_q) {
        quit_ = true;
    } else if (event.key.keysym.sym == SDLK_f && !atEnd_) {
        fastForward_ = !fastForward_;
    }
}

void ReplayViewer::NextPass() {
    if (!fastForward_) {
        skipped_ = 0;
        passShown_ = true;
        return;
    }
    // With four passes per picture, skipped_ after a shown pass goes 0, 1, 2, 3; at 3 the pass is
    // shown and the count starts again, so one pass in four is shown.
    skipped_ = passShown_ ? 0 : skipped_ + 1;
    passShown_ = skipped_ == kFastForwardPasses - 1;
}

const PixelBuffer& ReplayViewer::Shown(const PixelBuffer& back) {
    return fastForward_ ? overlay_.WithFastForward(back) : back;
}

bool ReplayViewer::HoldAtEnd(const PixelBuffer& last, const ShowFn& show, const PollFn& poll) {
    atEnd_ = true;
    fastForward_ = false;
    passShown_ = true;
    if (sound_) {
        PauseAllSound();
    }
    bool open = true;
    for (int tick = 0; !takeOver_ && !quit_; ++tick) {
        // The game reads Z by its place; the player's layout may print Y or W there.
        show(overlay_.EndOfReplay(last, KeyLabelAt(SDL_SCANCODE_Z, "Z")));
        if (watcher_ != nullptr) {
            watcher_->WhilePaused(tick);
        }
        SleepUntilNs(MonotonicNs() + kEndTickNs);
        // A closed window ends the wait, and `open` being false then keeps a takeover from being
        // reported.
        open = poll();
        if (!open) {
            break;
        }
    }
    atEnd_ = false;
    const bool takeOver = open && takeOver_ && !quit_;
    if (takeOver && sound_) {
        StopAllSound();
    }
    return takeOver;
}

}  // namespace kit
