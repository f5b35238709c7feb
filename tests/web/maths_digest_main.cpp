// Prints the digest of the game's sine, cosine and arc tangent as built for
// WebAssembly, to be compared with the desktop build's.
#include <cinttypes>
#include <cstdio>

#include "kit/maths.h"
#include "tests/kit/maths_digest.h"

int main() {
    std::printf("%016" PRIx64 "\n", MathsDigest(kit::Sin, kit::Cos, kit::Atan2));
    return 0;
}
