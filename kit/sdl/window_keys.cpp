/*
 * Maps key presses to window actions and records in a bitset every key the window took. The
 * key-down toggles the window, its repeats and its key-up are reported as taken, and Withhold
 * blanks it in the game's table until it comes up.
 */
#include "kit/sdl/window_keys.h"

#include "kit/sdl/key_map.h"
#include "kit/sdl/window.h"

namespace kit {

WindowAction WindowActionOf(SDL_Scancode key, Uint16 mod) {
    switch (key) {
        case SDL_SCANCODE_F11:
            return WindowAction::kToggleFullscreen;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            // Enter acts only with either Alt held; plain Enter stays the game's.
            return (mod & KMOD_ALT) != 0 ? WindowAction::kToggleFullscreen : WindowAction::kNone;
        case SDL_SCANCODE_F10:
            return WindowAction::kTogglePixelPerfect;
        default:
            return WindowAction::kNone;
    }
}

bool WindowKeys::Handle(const SDL_Event& event, Window& window) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return false;
    }
    const SDL_Scancode key = event.key.keysym.scancode;
    // Keeps the scancode inside the bitset's range before it indexes it.
    if (key < 0 || key >= SDL_NUM_SCANCODES) {
        return false;
    }
    // A key-up is taken only when its key-down was, and clears the mark either way.
    if (event.type == SDL_KEYUP) {
        const bool taken = held_.test(key);
        held_.reset(key);
        return taken;
    }
    if (event.key.repeat != 0) {
        return held_.test(key);  // acted on when it went down
    }
    const WindowAction action = WindowActionOf(key, event.key.keysym.mod);
    if (action == WindowAction::kNone) {
        return false;
    }
    // Marked before toggling, so the key stays withheld from its first frame.
    held_.set(key);
    if (action == WindowAction::kToggleFullscreen) {
        window.SetFullscreen(!window.Fullscreen());
    } else {
        window.SetPixelPerfect(!window.PixelPerfect());
    }
    return true;
}

void WindowKeys::Withhold(char* keys) const {
    if (held_.none()) {
        return;
    }
    // Walks the 256 DirectInput codes, maps each to its SDL scancode and blanks those the window
    // holds; codes without a mapping are skipped.
    for (int code = 0; code < 256; ++code) {
        const SDL_Scancode key = SdlScancodeOf(code);
        if (key != SDL_SCANCODE_UNKNOWN && held_.test(key)) {
            keys[code] = 0;
        }
    }
}

}  // namespace kit
