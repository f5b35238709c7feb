/*
 * Counts, for each key, how many consecutive frames it has been down.
 */
#include "common/key_hold.h"

int keyHold[256];

void UpdateKeyHold(const char* keys) {
    for (int k = 0; k < 256; ++k) {
        keyHold[k] = keys[k] != 0 ? keyHold[k] + 1 : 0;
    }
}
