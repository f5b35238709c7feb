#include "kit/mix/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {
namespace {

// Source frames on either side of an output frame, at the source's rate
// (more when the filter's cut-off is lower).
constexpr int kHalfTaps = 16;

double Sinc(double x) {
    return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// Blackman's window over -1..1.
double Window(double x) {
    const double phase = std::numbers::pi * (x + 1.0);
    return 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
}

}  // namespace

DecodedSound Resample(const DecodedSound& sound, int from, int to) {
    if (from == to || from <= 0 || to <= 0) {
        return sound;
    }
    const long frames = sound.Frames();
    const long outFrames = static_cast<long>(static_cast<long long>(frames) * to / from);
    // Going down, the filter cuts at the new rate's half.
    const double cutoff = std::min(1.0, static_cast<double>(to) / from);
    const double reach = kHalfTaps / cutoff;
    DecodedSound out;
    out.samples.resize(2 * static_cast<std::size_t>(outFrames));
    for (long n = 0; n < outFrames; ++n) {
        const double centre = static_cast<double>(n) * from / to;
        const long first = std::max(0L, static_cast<long>(std::ceil(centre - reach)));
        const long last = std::min(frames - 1, static_cast<long>(std::floor(centre + reach)));
        double left = 0.0, right = 0.0;
        for (long k = first; k <= last; ++k) {
            const double distance = k - centre;
            const double weight = cutoff * Sinc(cutoff * distance) * Window(distance / reach);
            left += weight * sound.samples[2 * k];
            right += weight * sound.samples[2 * k + 1];
        }
        out.samples[2 * n] = static_cast<float>(left);
        out.samples[2 * n + 1] = static_cast<float>(right);
    }
    return out;
}

}  // namespace kit
