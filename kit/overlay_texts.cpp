/*
 * Keeps one copy of the given struct, its pointers; the strings remain the caller's.
 */
#include "kit/overlay_texts.h"

namespace kit {
namespace {

OverlayTexts inUse;

}  // namespace

void UseOverlayTexts(const OverlayTexts& texts) {
    inUse = texts;
}

const OverlayTexts& OverlayTextsInUse() {
    return inUse;
}

}  // namespace kit
