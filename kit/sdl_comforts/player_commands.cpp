#include "kit/sdl_comforts/player_commands.h"

namespace kit {
namespace {

PlayerCommand KeyCommand(const SDL_KeyboardEvent& key, bool paused) {
    if (key.repeat != 0) {
        return PlayerCommand::kNone;
    }
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
            return PlayerCommand::kTogglePause;
        case SDLK_q:
            return paused ? PlayerCommand::kQuit : PlayerCommand::kNone;
        case SDLK_m:
            return PlayerCommand::kToggleMute;
        case SDLK_o:
            return PlayerCommand::kToggleHudOutline;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return PlayerCommand::kVolumeDown;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // plus without Shift on US keyboards
        case SDLK_KP_PLUS:
            return PlayerCommand::kVolumeUp;
        default:
            return PlayerCommand::kNone;
    }
}

PlayerCommand PadCommand(Uint8 button, bool paused) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_START:
            return PlayerCommand::kTogglePause;
        case SDL_CONTROLLER_BUTTON_BACK:
            return paused ? PlayerCommand::kQuit : PlayerCommand::kNone;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return paused ? PlayerCommand::kVolumeDown : PlayerCommand::kNone;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return paused ? PlayerCommand::kVolumeUp : PlayerCommand::kNone;
        default:
            return PlayerCommand::kNone;
    }
}

}  // namespace

PlayerCommand CommandOf(const SDL_Event& event, bool paused) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return KeyCommand(event.key, paused);
        case SDL_CONTROLLERBUTTONDOWN:
            return PadCommand(event.cbutton.button, paused);
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? PlayerCommand::kPause
                                                                    : PlayerCommand::kNone;
        default:
            return PlayerCommand::kNone;
    }
}

}  // namespace kit
