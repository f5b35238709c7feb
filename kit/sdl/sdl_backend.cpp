// Placeholder until the SDL backend is built.
#include "kit/sdl/sdl_backend.h"

#include "kit/recording_backend.h"

namespace kit {
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions&) {
    return std::make_unique<RecordingBackend>();
}
}  // namespace kit
