// The runner built for node draws with the web backend, without a page:
// the same pictures and texts as in the browser, offscreen.
#include "app/sim/sim_backend.h"
#include "kit/web/web_backend.h"

std::unique_ptr<kit::Backend> MakeSimBackend(kit::KeySource* keys, const std::string& language) {
    kit::WebOptions options;
    options.page = false;
    options.keys = keys;
    options.realTime = false;
    options.glyphPackPath = std::string(DOROMOKA_WEB_GLYPHS) + "/glyphs-" + language + ".pack";
    options.fontPath = DOROMOKA_WEB_FONT;
    return kit::MakeWebBackend(options);
}
