#include "kit/mix/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kit {
namespace {

// Source frames on either side of an output frame, at the source's rate
// (more when the filter's cut-off is lower).
constexpr int kHalfTaps = 16;
// The filter is read from a table of this many steps per source frame,
// between which it is interpolated.
constexpr int kTableSteps = 512;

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
    // The filter's weight at every table step of distance from 0 to reach.
    std::vector<double> table(static_cast<std::size_t>(std::ceil(reach * kTableSteps)) + 2);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double distance = std::min(reach, static_cast<double>(i) / kTableSteps);
        table[i] = cutoff * Sinc(cutoff * distance) * Window(distance / reach);
    }
    const auto weightAt = [&](double distance) {
        const double at = std::fabs(distance) * kTableSteps;
        const auto below = static_cast<std::size_t>(at);
        const double share = at - static_cast<double>(below);
        return table[below] + (table[below + 1] - table[below]) * share;
    };
    DecodedSound out;
    out.samples.resize(2 * static_cast<std::size_t>(outFrames));
    for (long n = 0; n < outFrames; ++n) {
        const double centre = static_cast<double>(n) * from / to;
        const long first = std::max(0L, static_cast<long>(std::ceil(centre - reach)));
        const long last = std::min(frames - 1, static_cast<long>(std::floor(centre + reach)));
        double left = 0.0, right = 0.0;
        for (long k = first; k <= last; ++k) {
            const double weight = weightAt(static_cast<double>(k) - centre);
            left += weight * sound.samples[2 * k];
            right += weight * sound.samples[2 * k + 1];
        }
        out.samples[2 * n] = static_cast<float>(left);
        out.samples[2 * n + 1] = static_cast<float>(right);
    }
    return out;
}

}  // namespace kit
