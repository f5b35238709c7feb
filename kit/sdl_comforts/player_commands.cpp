/*
 * Turns an SDL event into the PlayerInput that the shared command table reads. It covers first key
 * presses, by the character they give in the player's layout, four pad buttons and the window
 * losing focus; everything else is kOther.
 */
#include "kit/sdl_comforts/player_commands.h"

namespace kit {
namespace {

PlayerInput KeyInput(const SDL_KeyboardEvent& key) {
    // Held keys repeating give nothing, so a held M or minus acts once per press.
    if (key.repeat != 0) {
        return PlayerInput::kOther;
    }
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
            return PlayerInput::kEscape;
        case SDLK_q:
            return PlayerInput::kQ;
        case SDLK_m:
            return PlayerInput::kM;
        case SDLK_o:
            return PlayerInput::kO;
        // The main-row key and the keypad key give the same input, so either one works.
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return PlayerInput::kMinus;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // plus without Shift on US keyboards
        case SDLK_KP_PLUS:
            return PlayerInput::kPlus;
        default:
            return PlayerInput::kOther;
    }
}

PlayerInput PadInput(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_START:
            return PlayerInput::kPadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PlayerInput::kPadBack;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PlayerInput::kPadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PlayerInput::kPadRightShoulder;
        default:
            return PlayerInput::kOther;
    }
}

}  // namespace

PlayerInput InputOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return KeyInput(event.key);
        case SDL_CONTROLLERBUTTONDOWN:
            return PadInput(event.cbutton.button);
        case SDL_WINDOWEVENT:
            // Only losing focus counts; other window events, such as gaining focus, are kOther.
            return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? PlayerInput::kFocusLost
                                                                    : PlayerInput::kOther;
        default:
            return PlayerInput::kOther;
    }
}

}  // namespace kit
