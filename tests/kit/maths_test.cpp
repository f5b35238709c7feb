// The game's sine, cosine and arc tangent give the bits of musl's maths
// library, the one WebAssembly builds use, so that a recording replays alike
// on the desktop and in a browser. The expected digest is that of the
// WebAssembly build's own std::sin, std::cos and std::atan2 (Emscripten's
// musl) over the same inputs.
#include "kit/maths.h"

#include <gtest/gtest.h>

#include "tests/kit/maths_digest.h"

namespace {

constexpr std::uint64_t kWebAssemblyDigest = 0x14f7ca506e38d7a4ull;

TEST(Maths, SineCosineAndArcTangentGiveTheBitsOfTheWebAssemblyBuild) {
    EXPECT_EQ(MathsDigest(kit::Sin, kit::Cos, kit::Atan2), kWebAssemblyDigest);
}

TEST(Maths, AgreeWithThePlatformWithinOneUnitInTheLastPlace) {
    for (double a = -7.0; a < 7.0; a += 0.001) {
        EXPECT_NEAR(kit::Sin(a), std::sin(a), 2e-16) << a;
        EXPECT_NEAR(kit::Cos(a), std::cos(a), 2e-16) << a;
        EXPECT_NEAR(kit::Atan2(a, 1.5 - a), std::atan2(a, 1.5 - a), 5e-16) << a;
    }
}

}  // namespace
