// The files of the backends that draw without SDL, each failure to load
// named in one line as the desktop names it.
#pragma once

#include <memory>
#include <string>

#include "kit/raster/pixel_buffer.h"

namespace kit {

// One line for a file that cannot be loaded; none for a file that is not
// there at all when that was said already (no File/ folder was found).
void ReportLoadFailure(const char* path, const std::string& error);

// The PNG picture at `path` (DecodePngFile), or nullptr with the failure
// named.
std::unique_ptr<Picture> LoadPngPicture(const char* path);

}  // namespace kit
