#pragma once
// The analyzer's side of the USB stream: edge times on CC1 and CC2 and the
// supply readings become the 64-byte sample and edge blocks the analyzer sends.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "sim/edge_channel.h"

namespace kovaro::sim {

inline constexpr size_t kBlockBytes = 64;
inline constexpr size_t kSamplesPerBlockMax = 3;

// One supply reading as the analyzer sends it.
struct SampleRecord {
    uint32_t timeStampUs = 0;
    uint16_t vbusMv = 0;
    int16_t vbusRaw = 0;
    uint16_t cc1Mv = 0;
    int16_t cc1Raw = 0;
    uint16_t cc2Mv = 0;
    int16_t cc2Raw = 0;
};

// The reading at `relUs` microseconds after the stream start (the time stamp
// is filled in by the analyzer).
using SupplyReader = std::function<SampleRecord(uint64_t relUs)>;

struct AnalyzerConfig {
    uint32_t startTimeUs = 0;  // the analyzer's microsecond clock at the stream start
    int tickDivisor = 20;      // edge counter clock = 48 MHz / tickDivisor
    uint32_t samplingIntervalMs = 10;
    int samplesPerBlock = 1;   // 1-3 records per sample block
    std::vector<uint64_t> lostEdgeBlocks;  // edge block numbers (counted from 0) left out
    bool keepEdgeTicks = false;  // remember every edge's tick for EdgeTicks()
};

class AnalyzerStream {
public:
    AnalyzerStream(AnalyzerConfig config, SupplyReader supply);

    // Edge times in nanoseconds since the stream start, increasing per channel.
    // They must be added before the stream has been produced past them.
    void AddEdges(int channel, std::span<const double> edgeNs);
    // The same on the edge counter's own clock (TickAt(0) is the stream start),
    // for edges that already sit on ticks.
    void AddEdgeTicks(int channel, std::span<const uint64_t> ticks);

    // Appends every block that is complete at `untilNs` after the start.
    void Produce(uint64_t untilNs, std::vector<uint8_t>& out);

    // Edge ticks as registered (with keepEdgeTicks), on the analyzer's 64-bit clock.
    const std::vector<uint64_t>& EdgeTicks(int channel) const { return tickLog_[size_t(channel & 1)]; }
    // The edge counter tick (64-bit, never wrapping) `relNs` after the start.
    uint64_t TickAt(double relNs) const;

    // 1 to 1000 ms; the next sample still comes at the old interval.
    void SetSamplingInterval(uint32_t ms)
    {
        config_.samplingIntervalMs = std::clamp<uint32_t>(ms, 1, 1000);
    }

private:
    void ProduceSamplesUntil(uint64_t relUs, std::vector<uint8_t>& out);
    int PickChannel();
    void EmitEdgeBlock(int channel, std::vector<uint8_t>& out);
    bool IsLost(uint64_t number) const;

    AnalyzerConfig config_;
    SupplyReader supply_;
    uint64_t startUs_;
    double startTicks_;
    double ticksPerNs_;
    std::array<EdgeChannel, 2> channels_;
    std::array<std::vector<uint64_t>, 2> tickLog_;
    // What the host will know: whether each channel has its tick clock
    // anchored, which only a block numbered with sequence 0 can do.
    std::array<bool, 2> hostAnchored_{false, false};
    uint64_t blockNumber_ = 0;  // counter * 8 + sequence of the next block
    uint64_t nextSampleUs_ = 0;
    std::array<SampleRecord, kSamplesPerBlockMax> samples_{};
    int sampleCount_ = 0;
};

}  // namespace kovaro::sim
