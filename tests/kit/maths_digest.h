// A digest of sines, cosines and arc tangents over the game's ranges and
// the edge cases, to compare the bits of two maths libraries.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

template <typename Sin, typename Cos, typename Atan2>
std::uint64_t MathsDigest(Sin sin, Cos cos, Atan2 atan2) {
    std::uint64_t digest = 1469598103934665603ull;  // FNV-1a over the result bits
    auto mix = [&](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            digest = (digest ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
        }
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double edges[] = {
        0.0,  -0.0,  1e-300, -1e-300, 1.0, -1.0, 3.141592653589793, 1.5707963267948966,
        1e22, -1e22, 1e300,  inf,     -inf};
    for (double a : edges) {
        mix(sin(a));
        mix(cos(a));
        for (double b : edges) {
            mix(atan2(a, b));
        }
    }
    // mt19937_64 draws the same numbers everywhere; the standard library's
    // distributions do not, so the draws are scaled here.
    std::mt19937_64 generator(20240611);
    auto uniform = [&](double low, double high) {
        return low + (high - low) * static_cast<double>(generator() >> 11) * 0x1p-53;
    };
    for (int i = 0; i < 100000; ++i) {
        const double a = uniform(-8.0, 8.0);
        mix(sin(a));
        mix(cos(a));
        mix(sin(static_cast<double>(static_cast<float>(a))));
        const double y = uniform(-1500.0, 1500.0);
        mix(atan2(y, uniform(-1500.0, 1500.0)));
    }
    return digest;
}
