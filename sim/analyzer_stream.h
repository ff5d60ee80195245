#pragma once
// The analyzer's side of the USB stream: edge times on CC1 and CC2 and the
// supply readings become the 64-byte sample and edge blocks the analyzer sends.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace kovaro::sim {

inline constexpr size_t kBlockBytes = 64;
inline constexpr size_t kEdgeBytesPerBlock = 56;
inline constexpr size_t kSamplesPerBlockMax = 3;
inline constexpr uint32_t kTickClockHz = 48000000;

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

// Edge counter bookkeeping of one CC line. It follows, byte for byte, the
// position the host will compute from the bytes, so that every edge the
// analyzer reports is read back at exactly the tick it was registered at.
class EdgeChannel {
public:
    struct Block {
        std::array<uint8_t, kEdgeBytesPerBlock> bytes{};
        uint64_t startTick = 0;   // position before the first byte
        uint64_t endTick = 0;     // position after the last byte
        uint64_t anchorTick = 0;  // where a host anchoring on this block must start
        bool anchorable = false;  // anchorTick is valid and reachable by a stamp
        uint32_t anchorStamp = 0;
    };

    EdgeChannel(uint64_t startTick, int tickDivisor, int anchoringBlock);

    // Edge ticks in increasing order. An edge the host could not tell apart
    // (in the tick of the previous edge, or with the previous byte's counter
    // value) is registered a tick later.
    void AddEdgeTick(uint64_t tick)
    {
        if (head_ == pending_.size()) {
            pending_.clear();
            head_ = 0;
        }
        pending_.push_back(tick);
    }
    // Emits every byte due at or before `tick` (edges and counter-wrap fillers).
    void ProduceUntil(uint64_t tick);

    std::deque<Block>& Ready() { return ready_; }
    // Where registered edge ticks go, if anywhere.
    void LogTicksTo(std::vector<uint64_t>* log) { tickLog_ = log; }

private:
    uint64_t NextFillerTick() const;
    void EmitFiller();
    void EmitEdge(uint64_t tick);
    void Append(uint8_t byte, uint64_t posBefore, bool isEdge);
    void FindAnchor(bool secondIsEdge, uint8_t second);

    int divisor_;
    uint64_t pos_;        // tick the host's position will be at after the last byte
    uint8_t refByte_ = 0;  // counter value the position corresponds to (0 after a filler)
    uint8_t lastByte_ = 0;
    int repeats_ = 1;      // fillers since the last edge
    uint64_t lastEdge_ = 0;
    bool anyEdge_ = false;
    std::vector<uint64_t> pending_;  // from head_ on
    size_t head_ = 0;
    Block building_;
    size_t fill_ = 0;
    bool firstIsEdge_ = false;
    uint64_t firstPos_ = 0;
    std::deque<Block> ready_;
    std::vector<uint64_t>* tickLog_ = nullptr;
};

class AnalyzerStream {
public:
    AnalyzerStream(AnalyzerConfig config, SupplyReader supply);

    // Edge times in nanoseconds since the stream start, increasing per channel.
    // They must be added before the stream has been produced past them.
    void AddEdges(int channel, std::span<const double> edgeNs);

    // Appends every block that is complete at `untilNs` after the start.
    void Produce(uint64_t untilNs, std::vector<uint8_t>& out);

    // Edge ticks as registered (with keepEdgeTicks), on the analyzer's 64-bit clock.
    const std::vector<uint64_t>& EdgeTicks(int channel) const { return tickLog_[channel]; }
    uint64_t TickAt(double relNs) const;

    // 1 to 1000 ms; the next sample still comes at the old interval.
    void SetSamplingInterval(uint32_t ms) { config_.samplingIntervalMs = std::clamp<uint32_t>(ms, 1, 1000); }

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
