// The window's controls while it plays back a key script: the keyboard
// steers the viewing, not the hero. F runs the replay four times as fast
// (the passes all run; only one picture in four is shown, and the sounds of
// the others are not played), Q quits at any time, and when the script is
// used up the last picture holds with a notice until Z (or a pad's south
// button) hands the game to the player or Q quits.
#pragma once

#include <SDL.h>

#include <functional>

#include "kit/comforts/comfort_listeners.h"
#include "kit/raster/pixel_buffer.h"
#include "kit/sdl_comforts/window_overlay.h"

namespace kit {

class ReplayViewer {
  public:
    // Passes run per picture shown while fast-forwarding.
    static constexpr int kFastForwardPasses = 4;
    // How often the end's notice is shown and the events looked at.
    static constexpr std::int64_t kEndTickNs = 50000000;

    // Pictures are `width` x `height`; `sound`: the audio device is open.
    ReplayViewer(int width, int height, bool sound, PauseWatcher* watcher);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // Makes its notices ready to draw (once the overlay texts are set).
    void PrepareTexts() { overlay_.Prepare(""); }

    // Every event the window sees.
    void OnEvent(const SDL_Event& event);
    bool QuitWanted() const { return quit_; }
    bool FastForward() const { return fastForward_; }

    // Whether the pass now running will have its picture shown and its
    // sounds played.
    bool PassShown() const { return passShown_; }
    // The pass has ended; the next one begins.
    void NextPass();

    // What the window shows for `back`, the game's picture.
    const PixelBuffer& Shown(const PixelBuffer& back);

    using ShowFn = std::function<void(const PixelBuffer&)>;
    // Handles the window's pending events; false once it is closed.
    using PollFn = std::function<bool()>;
    // The script is used up: pauses every sound and shows `last` with the
    // end's notice, handling events, until the player chooses. Returns true
    // when the player takes over the game (every sound is stopped then),
    // false when the player quits or the window closes.
    bool HoldAtEnd(const PixelBuffer& last, const ShowFn& show, const PollFn& poll);

  private:
    bool sound_;
    PauseWatcher* watcher_;
    bool fastForward_ = false;
    bool passShown_ = true;
    int skipped_ = 0;  // pictures not shown since the last one shown
    bool atEnd_ = false;
    bool takeOver_ = false;
    bool quit_ = false;
    WindowOverlay overlay_;
};

}  // namespace kit
