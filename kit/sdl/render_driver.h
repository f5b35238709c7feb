// Which of SDL's renderers the window asks for.
//
// SDL itself prefers OpenGL. Where there is no GPU, OpenGL still works
// through Mesa's llvmpipe, but scaling the picture that way costs about
// three times the CPU of SDL's software renderer, and starting it takes
// up to a second. So without a GPU the kit asks for the software renderer.
// SDL's own SDL_RENDER_DRIVER hint (also an environment variable) overrides
// the choice either way when it names a renderer SDL has; naming none, it
// gets a line on standard error and the kit chooses as without it.
#pragma once

#include <string>

namespace kit {

// Whether `folder` (normally /dev/dri) holds a GPU render node (renderD*),
// the device through which OpenGL reaches a GPU.
bool HasGpuRenderNode(const std::string& folder);

// The index to pass to SDL_CreateRenderer: -1 for SDL's own choice (the
// hint's, or the first that works), or SDL's software renderer's where
// OpenGL could only run in software.
int RenderDriverIndex();

}  // namespace kit
