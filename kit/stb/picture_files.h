// The files of the backends that draw without SDL, each failure to load
// named in one line as the desktop names it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/raster/canvas.h"
#include "kit/raster/pixel_buffer.h"

namespace kit {

// One line for a file that cannot be loaded; none for a file that is not
// there at all when that was said already (no File/ folder was found).
void ReportLoadFailure(const char* path, const std::string& error);

// The PNG picture at `path` (DecodePngFile), or nullptr with the failure
// named.
std::unique_ptr<Picture> LoadPngPicture(const char* path);

// kit::ReadBackBuffer: the back buffer's 640 x 480 pixels into `pixels`; -1
// when the canvas is closed or `pixels` is nullptr.
int CopyBackBuffer(const Canvas& canvas, std::uint32_t* pixels);
// kit::SaveBackBufferPng: the back buffer as a PNG file, every pixel opaque
// as the screen shows it; -1 with the failure named.
int SaveBackBuffer(const Canvas& canvas, const char* path);

}  // namespace kit
