#pragma once
// Turns edge ticks back into bursts and bits with fixed thresholds, enough to
// check that a clean transmission survives the whole simulated path.
#include <cstdint>
#include <vector>

namespace kovaro::sim::test {

inline std::vector<std::vector<uint64_t>> SplitBursts(const std::vector<uint64_t>& ticks, int divisor)
{
    std::vector<std::vector<uint64_t>> bursts;
    for (size_t i = 0; i < ticks.size(); ++i) {
        // An idle gap of 10 us or more ends a burst.
        if (i == 0 || (ticks[i] - ticks[i - 1]) * uint64_t(divisor) >= 480)
            bursts.emplace_back();
        bursts.back().push_back(ticks[i]);
    }
    return bursts;
}

// Bits of one burst: a pulse longer than three quarters of a unit interval is
// a 0, two short ones are a 1. A lone short pulse at the end is the return to
// low after the closing edge.
inline std::vector<uint8_t> BurstBits(const std::vector<uint64_t>& burst, int divisor, double bitRate)
{
    const double uiTicks = 48e6 / double(divisor) / bitRate;
    std::vector<uint8_t> bits;
    for (size_t i = 1; i < burst.size(); ++i) {
        const double w = double(burst[i] - burst[i - 1]);
        if (w > 0.75 * uiTicks) {
            bits.push_back(0);
        } else if (i + 1 < burst.size() && double(burst[i + 1] - burst[i]) <= 0.75 * uiTicks) {
            bits.push_back(1);
            ++i;
        }
    }
    return bits;
}

}  // namespace kovaro::sim::test
