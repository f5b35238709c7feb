/*
 * Keeps one process-wide catalogue pointer and translates through it.
 */
#include "common/tr.h"

#include "common/message_catalogue.h"

namespace {
const MessageCatalogue* current = nullptr;
}  // namespace

const char* Tr(const char* text) {
    if (current == nullptr) {
        return text;
    }
    const char* translation = current->Find(text);
    // A message the catalogue lacks comes back as the caller's own text.
    return translation != nullptr ? translation : text;
}

void UseCatalogue(const MessageCatalogue* catalogue) {
    current = catalogue;
}
