/*
 * Draws 32 bytes from OpenSSL's random generator and writes each as two lowercase hex digits, 64
 * characters in all; a failed draw throws StoreError.
 */
#include "board/store/new_secret.h"

#include <openssl/rand.h>

#include <cstdio>

#include "board/store/store.h"

std::string NewSecret() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw StoreError("no random bytes for the board's secret");
    }
    std::string hex;
    char pair[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}
