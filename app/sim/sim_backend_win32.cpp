// The runner for Windows draws offscreen with the Windows kit: the page's
// glyphs and the brush font lie in fonts/ beside it.
#include "app/sim/sim_backend.h"
#include "kit/win32/offscreen_backend.h"

std::unique_ptr<kit::Backend> MakeSimBackend(kit::KeySource* keys, const std::string& language) {
    return kit::MakeOffscreenBackend(kit::TextFilesBesideProgram(language, keys));
}
