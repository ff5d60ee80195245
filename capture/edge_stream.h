#pragma once
// Turns the edge blocks of the analyzer's stream into CC packets: per-channel
// edge timing from the 8-bit counter bytes, anchored to the block time stamps,
// and grouping of the edges into bursts separated by idle gaps.
//
// The state lives here, not in the caller's read loop, so blocks can be fed in
// chunks of any size: a packet split across two reads decodes exactly as in one.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/edge_packet.h"
#include "capture/time_stamp_extender.h"

namespace kovaro {

// Receives every finished packet. Returning false rejects it; either way the
// sink owns the packet from then on.
class PacketSink {
public:
    virtual ~PacketSink() = default;
    virtual bool InsertPacket(std::unique_ptr<EdgePacket> packet) = 0;
};

class EdgeStream {
public:
    explicit EdgeStream(PacketSink& sink, const CCaptureStore* store = nullptr);

    // Forgets everything, including the block numbering and the clocks; open
    // packets are dropped, since the capture they belong to is going away.
    void Clear();

    // One edge block (64 bytes) found at `fileOffset` in the record file.
    void ProcessBlock(const uint8_t* block, uint64_t fileOffset);

    // Hands the open packets over as they are, however few edges they have,
    // ended by the block at `fileOffset`.
    void EndOpenPackets(uint64_t fileOffset);

    // How far a packet's time may move when a reader that starts afresh (on a
    // slice of the record file) times its line from a later anchor: the drift
    // allowed before re-anchoring, and two counter turns for a first byte that
    // is taken only as the counter's position.
    static constexpr uint64_t kReanchorUs = 500;
    static constexpr uint64_t MaxRetimingShiftUs(int tickDivisor)
    {
        return kReanchorUs + (2 * 256 * uint64_t(tickDivisor) + 47) / 48;
    }

    // The lowest startTimeAbs a packet handed over from now on can have,
    // provided that the tick divisor stays as it is: an open packet keeps its
    // start, and a new one opens at its line's reference time, which grows
    // with the ticks and is only ever anchored again to a block's time stamp,
    // itself never below the last one.
    uint64_t EarliestStartToCome() const;

    bool HasOpenPacket(int channel) const { return channels_[size_t(channel & 1)].open != nullptr; }
    int TickDivisor() const { return tickDivisor_; }
    // Blocks lost to breaks in the numbering: the breaking block and the
    // blocks skipped while a line waits to be anchored again. The wait at
    // the very start of a stream is no loss and is not counted.
    uint64_t UnusableBlocks() const { return unusableBlocks_; }

    // Takes back the edge storage of a decoded packet, so that the next packet
    // does not have to allocate it again.
    void RecycleEdges(EdgeBuffer edges);
    // Takes back a packet the sink is done with, for the next packet to be
    // built in.
    void RecyclePacket(std::unique_ptr<EdgePacket> packet) { sparePacket_ = std::move(packet); }

private:
    struct Channel {
        TimeStampExtender clock;
        uint64_t blockTime = 0;
        bool anchored = false;
        // Unanchored because of a break, not because the stream just began.
        bool waitsAfterBreak = false;
        // After each byte the reference time is tickPos converted to
        // microseconds; it is derived only when someone needs it.
        bool refFromTicks = false;
        uint64_t refTime = 0;
        uint64_t tickPos = 0;
        bool primed = false;  // lastByte and lastEdgeByte are known
        uint8_t lastByte = 0;
        uint8_t lastEdgeByte = 0;
        uint32_t repeatCount = 0;
        uint64_t ticksSinceEdge = 0;
        // The last two blocks numbered 0, for CCCPacket::resumeBlockOffset.
        uint64_t resumeOffset = 0;
        uint64_t priorResumeOffset = 0;
        std::unique_ptr<EdgePacket> open;
    };

    bool ContinuesNumbering(uint8_t counter, uint8_t sequence) const;
    void ResetTiming();
    void SetTickDivisor(int divisor);
    uint64_t RefTime(const Channel& ch) const;
    void Anchor(Channel& ch);
    void ProcessBytes(Channel& ch, int channel, const uint8_t* bytes, uint64_t fileOffset);
    EdgePacket* OpenPacket(Channel& ch, int channel, uint64_t fileOffset, bool atFirstByte);
    void FinishAtGap(Channel& ch, uint64_t fileOffset);
    EdgeBuffer TakeEdgeStorage();

    PacketSink& sink_;
    const CCaptureStore* store_;
    std::array<Channel, 2> channels_;
    int tickDivisor_ = 20;
    uint64_t gapTicks_ = 24;  // ticks x tickDivisor >= 480 ends a packet (10 us)
    bool numbered_ = false;
    uint8_t lastCounter_ = 0;
    uint8_t lastSequence_ = 0;
    std::vector<EdgeBuffer> spareEdges_;
    std::unique_ptr<EdgePacket> sparePacket_;
    uint64_t unusableBlocks_ = 0;
};

}  // namespace kovaro
