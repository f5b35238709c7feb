#include "kit/sdl/library_messages.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

namespace kit {
namespace {

int holds = 0;
SDL_LogOutputFunction previousOutput = nullptr;
void* previousData = nullptr;

void DropLogLine(void*, int, SDL_LogPriority, const char*) {}

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void HoldLibraryMessages() {
    if (holds++ > 0) {
        return;
    }
    SDL_LogGetOutputFunction(&previousOutput, &previousData);
    SDL_LogSetOutputFunction(DropLogLine, nullptr);
    // SDL loads the same libasound when it tries its ALSA driver.
    snd_lib_error_set_handler(DropAlsaError);
}

void ReleaseLibraryMessages() {
    if (holds == 0 || --holds > 0) {
        return;
    }
    snd_lib_error_set_handler(nullptr);  // ALSA's own handler again
    SDL_LogSetOutputFunction(previousOutput, previousData);
    previousOutput = nullptr;
    previousData = nullptr;
}

}  // namespace kit
