#pragma once
// A second reading for packets whose plain bit recovery found no valid
// message. It is aimed at what analog front ends do to a sound transmission:
// a comparator that keeps one line level longer than the other, and short
// noise spikes of a tick or two.
//
// The pulse list is read as a whole, as the BMC sequence that fits the widths
// best: a shortest path over the pulses where each step takes one pulse as a
// half or a full unit interval, or lets a short spike merge with the pulses on
// either side of it. Every width is judged against the unit interval of its
// own line level, both measured over the preamble, so a constant asymmetry
// costs nothing. A reading is kept only when it yields a valid ordered set
// and, for messages, bytes whose CRC-32 checks.
#include <cstdint>
#include <vector>

#include "capture/edge_packet.h"

namespace kovaro {

class PacketRecovery {
public:
    // Bit streams tried per packet, at most. A stream that is not the one sent
    // passes the CRC with a chance of 2^-32, so with this few a wrong message
    // stays out of reach even over billions of damaged packets.
    static constexpr int kMaxCandidates = 4;

    // True when the packet was read; it then holds the recovered bits,
    // preamble, unit interval, symbols, message and repaired count, and is
    // marked `recovered`. Otherwise it is left exactly as it was.
    bool Recover(EdgePacket& packet);

private:
    // Widths in ticks: the half unit interval, and how much longer than that
    // every pulse of the level of even entries is (those of odd entries are
    // shorter by as much).
    struct Timing {
        float half = 0;
        float skew = 0;
    };

    // One step of a reading: `length` pulses (1, or 3 and 5 around spikes)
    // taken as a half or a full unit interval.
    struct Step {
        uint16_t firstPulse;
        uint8_t length;
        bool full;
    };

    // Widths in half unit intervals, the level's asymmetry taken off.
    struct Scale {
        explicit Scale(const Timing& timing);
        float Units(int pulse, int width) const
        {
            return float(width) * inverse - (pulse % 2 == 0 ? evenOffset : -evenOffset);
        }
        float inverse;
        float evenOffset;
        int spikeMax;  // ticks
    };

    // A reading of the pulses into steps_ under `timing`; false when it
    // finds none.
    using Reader = bool (PacketRecovery::*)(const EdgePacket& packet, const Timing& timing);
    bool ReadDirect(const EdgePacket& packet, const Timing& timing);
    bool ReadBest(const EdgePacket& packet, const Timing& timing);
    bool TryReading(const EdgePacket& packet, const Timing& timing, Reader read);

    bool MeasurePreamble(const EdgePacket& packet, Timing& timing) const;
    Timing Refined(const EdgePacket& packet, const Timing& timing) const;
    void EmitBits();
    void MeasureUnitInterval(const EdgePacket& packet);
    int32_t RepairedPulses(const EdgePacket& packet) const;
    void Adopt(EdgePacket& packet);

    // Reused between packets so that recovery does not allocate per packet.
    std::vector<float> atBoundary_;
    std::vector<float> atMiddle_;
    std::vector<uint8_t> howB_;
    std::vector<uint8_t> howM_;
    std::vector<Step> steps_;
    std::vector<uint16_t> bitPulse_;  // first pulse of each bit
    std::vector<uint8_t> bits_;       // the reading's bits, one to a byte
    CCCPacket reading_;
};

}  // namespace kovaro
