#pragma once
// The four pieces of music, each rendered as a seamless stereo loop.
#include "synth.h"

namespace assetgen {

LoopBuffer TitleMusic();    // heroic
LoopBuffer RoundMusic();    // driving
LoopBuffer GoodEndMusic();  // triumphant
LoopBuffer BadEndMusic();   // melancholy

}  // namespace assetgen
