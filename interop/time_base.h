#pragma once
// The edge counter a converted capture is written with: 48 MHz divided by
// the tick divisor, chosen to represent the capture's own samples.
#include <cstdint>
#include <span>
#include <vector>

namespace kovaro::interop {

inline constexpr uint64_t kTickClockHz = 48'000'000;
inline constexpr int kFinestDivisor = 2;
inline constexpr int kCoarsestDivisor = 256;
// A grid is looked for no coarser than the analyzer's default tick: regular
// traffic also fits every multiple of its own tick, which would only lose
// resolution.
inline constexpr int kCoarsestFittedDivisor = 20;

struct TimeBase {
    int tickDivisor = 20;
    bool exact = false;  // every sample falls on a tick
};

// The divisor whose tick is one sample where there is one; else the coarsest
// (up to 20) whose ticks meet every edge within half a sample of the capture
// (the grid the capture was really made on, as for a dump with a fine
// timescale); else the finest, which keeps every edge within half a tick.
TimeBase ChooseTimeBase(uint64_t sampleRateHz, std::span<const std::vector<uint64_t>* const> toggleLists);

// The tick nearest to sample `index` at that divisor.
uint64_t TickOfSample(uint64_t index, uint64_t sampleRateHz, int tickDivisor);

}  // namespace kovaro::interop
