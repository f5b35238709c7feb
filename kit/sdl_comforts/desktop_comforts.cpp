#include "kit/sdl_comforts/desktop_comforts.h"

namespace kit {

void DesktopComforts::Start(int width, int height, bool sound) {
    if (options_.overlayTexts != nullptr) {
        UseOverlayTexts(*options_.overlayTexts);
    }
    comforts_ = std::make_unique<PlayerComforts>(options_.settings, options_.settingsListener,
                                                 options_.pauseWatcher);
    comforts_->Start(width, height, sound);
    comforts_->SetScoreBoard(options_.scoreBoard);
    if (options_.replay) {
        viewer_ = std::make_unique<ReplayViewer>(width, height, sound, options_.pauseWatcher);
        comforts_->SetReplay(true);
        viewer_->PrepareTexts();
    }
    comforts_->PrepareTexts();
}

void DesktopComforts::Stop() {
    viewer_.reset();
    comforts_.reset();
}

// The viewer sees an event before the comforts, which see every event (a
// key they do not use is still theirs to track across a pause).
void DesktopComforts::OnEvent(const SDL_Event& event) {
    if (viewer_) {
        viewer_->OnEvent(event);
    }
    if (comforts_) {
        comforts_->OnEvent(event);
    }
}

bool DesktopComforts::QuitWanted() const {
    return (comforts_ && comforts_->QuitWanted()) || (viewer_ && viewer_->QuitWanted());
}

void DesktopComforts::DisplayChanged(bool fullscreen, bool pixelPerfect) {
    if (comforts_) {  // remembered as the player's settings
        comforts_->DisplayChanged(fullscreen, pixelPerfect);
    }
}

WindowCompanion::Held DesktopComforts::Hold(const PixelBuffer& back, bool scriptUsedUp,
                                            const ShowFn& show, const PollFn& poll) {
    if (!comforts_) {
        return Held::kNo;
    }
    bool open = true;
    const PollFn polled = [&open, &poll] {
        open = poll();
        return open;
    };
    bool held = comforts_->HoldWhilePaused(back, show, polled);
    if (open) {
        held = comforts_->HoldWhileTable(back, show, polled) || held;
    }
    if (viewer_ && open && scriptUsedUp) {
        return HoldAtEndOfReplay(back, show, polled) ? Held::kTookOver : Held::kHeld;
    }
    return held ? Held::kHeld : Held::kNo;
}

bool DesktopComforts::HoldAtEndOfReplay(const PixelBuffer& back, const ShowFn& show,
                                        const PollFn& poll) {
    const bool tookOver = viewer_->HoldAtEnd(
        back, [this, &show](const PixelBuffer& picture) { show(comforts_->Shown(picture)); }, poll);
    if (!tookOver) {
        return false;
    }
    // From now on the keyboard and the pads play the game.
    viewer_.reset();
    options_.replay = false;
    comforts_->SetReplay(false);
    comforts_->TakeOver();
    if (options_.replayListener != nullptr) {
        options_.replayListener->PlayerTookOver();
    }
    return true;
}

const PixelBuffer& DesktopComforts::Shown(const PixelBuffer& back) {
    const PixelBuffer& picture = viewer_ ? viewer_->Shown(back) : back;
    return comforts_ ? comforts_->Shown(picture) : picture;
}

bool DesktopComforts::NextPass() {
    if (!viewer_) {
        return true;
    }
    const bool shown = viewer_->PassShown();  // fast-forwarding shows one picture in four
    viewer_->NextPass();
    return shown;
}

// A replay's script is played as it stands: no pad joins in, and a pause
// changes none of its keys.
void DesktopComforts::MergeKeys(char* keys) {
    if (comforts_ && !options_.replay) {
        comforts_->MergeKeys(keys);
    }
}

void DesktopComforts::SetZRole(ZRole role) {
    if (comforts_) {
        comforts_->SetZRole(role);
    }
}

}  // namespace kit
