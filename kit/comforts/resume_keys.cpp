/*
 * Filters each frame's key bytes against what the game saw last, holding up keys pressed across a
 * pause.
 */
#include "kit/comforts/resume_keys.h"

namespace kit {

void ResumeKeyFilter::Apply(char* keys) {
    for (int k = 0; k < 256; ++k) {
        if (keys[k] == 0) {
            suppressed_[k] = false;
        } else if (resumed_ && !seen_[k]) {
            suppressed_[k] = true;
        }
        if (suppressed_[k]) {
            keys[k] = 0;
        }
        seen_[k] = keys[k] != 0;
    }
    resumed_ = false;
}

}  // namespace kit
