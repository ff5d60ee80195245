#pragma once
// The edge counter of one CC line and the bytes it makes of the line's edges.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace kovaro::sim {

inline constexpr size_t kEdgeBytesPerBlock = 56;
inline constexpr uint32_t kTickClockHz = 48000000;

// The edge counters and the microsecond clock run from one 48 MHz clock; the
// host converts between them with truncating integer arithmetic.
uint64_t TicksFromUs(uint64_t us, int divisor);
uint64_t UsFromTicks(uint64_t ticks, int divisor);
// The whole-microsecond stamp at which a host anchors exactly on `tick`, if any.
std::optional<uint32_t> StampFor(uint64_t tick, int divisor);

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

    // `idleSince`: the latest tick from which the line may count as idle.
    EdgeChannel(uint64_t idleSince, int tickDivisor, int anchoringBlock);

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

}  // namespace kovaro::sim
