// The runner for Windows draws offscreen with the Windows kit: the page's
// glyphs and the brush font lie in fonts/ beside the program.
#include "app/sim/sim_backend.h"
#include "kit/program_folder.h"
#include "kit/win32/offscreen_backend.h"

std::unique_ptr<kit::Backend> MakeSimBackend(kit::KeySource* keys, const std::string& language) {
    const std::filesystem::path fonts = kit::ProgramFolder() / "fonts";
    kit::OffscreenOptions options;
    options.keys = keys;
    options.glyphPackPath = (fonts / ("glyphs-" + language + ".pack")).string();
    options.fontPath = (fonts / DOROMOKA_BRUSH_FONT_NAME).string();
    return kit::MakeOffscreenBackend(options);
}
