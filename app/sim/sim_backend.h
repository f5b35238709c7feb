// The backend the headless runner draws with: offscreen, no sound device, no
// real time, keys from the script. Each build of the runner links its own
// (the desktop's SDL backend, or the web backend under node).
#pragma once

#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/key_source.h"

// `language`: the language the game speaks ("ja", "en", ...), for a
// backend whose glyphs are baked for each.
std::unique_ptr<kit::Backend> MakeSimBackend(kit::KeySource* keys, const std::string& language);
