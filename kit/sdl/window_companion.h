// What the game's program puts beside the SDL backend's window: the
// player's interface around the game (kit/sdl_comforts). The backend only
// hands it the window's events, its pictures and its keys at the points
// below; without one the window shows the game and nothing else.
#pragma once

#include <functional>

#include "kit/go_on.h"
#include "kit/raster/pixel_buffer.h"

// SDL.h names it so too; declared here so that the backend's users need
// not see SDL.
union SDL_Event;

namespace kit {

class WindowCompanion {
  public:
    // Shows a picture in the window.
    using ShowFn = std::function<void(const PixelBuffer&)>;
    // Handles the window's pending events; false once it is closed.
    using PollFn = std::function<bool()>;
    // What a hold between passes came to.
    enum class Held { kNo, kHeld, kTookOver };

    virtual ~WindowCompanion() = default;

    // The window is open (`sound`: the audio device is open too); pictures
    // are `width` x `height`. Stop comes before the window closes.
    virtual void Start(int width, int height, bool sound) = 0;
    virtual void Stop() = 0;

    // Every event the window sees, before the window's own handling.
    virtual void OnEvent(const SDL_Event& event) = 0;
    virtual bool QuitWanted() const = 0;
    // The player has just changed the display's settings (F10, F11).
    virtual void DisplayChanged(bool fullscreen, bool pixelPerfect) = 0;

    // Between passes, the events handled: holds the program for as long as
    // the player wants it held, showing pictures over `back` with `show`.
    // `scriptUsedUp`: the keys come from a script that has ended. kTookOver:
    // the player plays from now on, and the keys come from the devices.
    virtual Held Hold(const PixelBuffer& back, bool scriptUsedUp, const ShowFn& show,
                      const PollFn& poll) = 0;
    // What the window shows for `back`, the game's picture.
    virtual const PixelBuffer& Shown(const PixelBuffer& back) = 0;
    // Whether the pass now running has its picture shown and its sounds
    // played; NextPass ends it and returns that.
    virtual bool PassShown() const = 0;
    virtual bool NextPass() = 0;

    // Adds its keys to the 256 key bytes read for the game.
    virtual void MergeKeys(char* keys) = 0;
    // What Z does now, as the game says after each pass.
    virtual void SetZRole(ZRole role) = 0;
};

}  // namespace kit
