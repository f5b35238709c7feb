// For tests of what the SDL kit does around the game (the pause, a replay's
// viewing): events pushed as the window would get them, a watcher of the
// held screens, and the game's frame loop run pass by pass.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "kit/sdl_comforts/desktop_comforts.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {

inline void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

inline void PushKey(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    Push(event);
}

// The keys the test holds down, as the keyboard would.
class HeldKeys : public kit::KeySource {
  public:
    void Read(char* keys) override {
        std::fill(keys, keys + 256, 0);
        for (int code : held) {
            keys[code] = 1;
        }
    }
    std::vector<int> held;
};

// Told at each look at the events while the kit holds the game (paused, or
// a replay at its end); `onTick` acts then.
class Watcher : public kit::PauseWatcher {
  public:
    void WhilePaused(int tick) override {
        ++ticks;
        if (onTick) {
            onTick(tick);
        }
    }
    int ticks = 0;
    std::function<void(int)> onTick;
};

class FrameLoopTest : public KitTest {
  protected:
    void SetUp() override {}  // each test starts the kit with its own options

    // Starts an SDL kit with `options` (offscreen) as the current backend,
    // with the desktop's player interface when `comfort` is given.
    void StartKit(kit::SdlOptions options, const kit::ComfortOptions* comfort = nullptr) {
        options.offscreen = true;
        if (comfort != nullptr) {
            comforts_ = std::make_unique<kit::DesktopComforts>(*comfort);
            options.companion = comforts_.get();
        }
        backend_ = kit::MakeSdlBackend(options);
        sdl_ = dynamic_cast<kit::SdlBackend*>(backend_.get());
        ASSERT_NE(sdl_, nullptr);
        kit::UseBackend(backend_.get());
        ASSERT_EQ(kit::Init(), 0) << kit::LastError();
    }

    // One pass of the game's frame loop, counting updates and keeping the
    // key table as the game does. false when the window was closed.
    bool Pass() {
        if (kit::PresentFrame() != 0 || kit::PumpMessages() != 0) {
            return false;
        }
        char keys[256];
        kit::ReadKeyboard(keys);
        for (int k = 0; k < 256; ++k) {
            keyHold_[k] = keys[k] != 0 ? keyHold_[k] + 1 : 0;
        }
        ++updates_;
        return true;
    }

    // Gamepads, pause and volume; nullptr without the player's interface.
    kit::PlayerComforts* Comforts() { return comforts_ ? comforts_->Player() : nullptr; }
    // The replay's viewing controls; nullptr unless watching a replay.
    kit::ReplayViewer* Viewer() { return comforts_ ? comforts_->Viewer() : nullptr; }

    void TearDown() override {
        KitTest::TearDown();  // the backend goes before its companion
        comforts_.reset();
    }

    std::unique_ptr<kit::DesktopComforts> comforts_;
    Watcher watcher_;
    int keyHold_[256] = {};
    int updates_ = 0;
};

}  // namespace kittest
