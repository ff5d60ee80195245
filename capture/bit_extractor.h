#pragma once
// Recovers the bits of a BMC-coded packet from its pulse widths: classifies
// every pulse against the unit interval, pairs half-bit pulses into 1 bits,
// resolves ambiguous pulses by trial, emits the bits, then finds the preamble
// and measures the unit interval over it.
#include <array>
#include <cstdint>
#include <vector>

#include "capture/edge_packet.h"

namespace kovaro {

enum class ExtractResult {
    Done,      // bits, preamble and unit interval are as good as the pulses allow
    NoMemory,  // the bit array could not be had; the packet stays undecoded
    // Only when asked for: a pulse that no pairing can take sits after a bit
    // and before the last pulse, so the reading cannot succeed. The pulses are
    // classified and nothing else is done; Finish does the rest.
    Hopeless,
};

// The class of a pulse by its width alone, against the half unit interval in
// ticks; the first pulse of a packet is never ambiguous or too long.
uint8_t PulseClassOf(uint8_t width, float halfTicks, bool first);

class BitExtractor {
public:
    // The trial search over ambiguous pulses is exponential in their number;
    // a hostile or very noisy packet gets at most this many pairing passes.
    static constexpr int kMaxTrialPasses = 128;

    ExtractResult Extract(EdgePacket& packet, bool stopWhenHopeless = false);
    // Completes a reading that Extract called hopeless, on the same untouched
    // pulses, so that the packet ends as Extract alone would have left it.
    ExtractResult Finish(EdgePacket& packet);

    // The half unit interval in ticks, estimated from the preamble's widths.
    static float HalfIntervalTicks(const EdgePacket& packet);
    // Locates the preamble in the packet's bits (`bits`, one to a byte) and
    // the first bit after it.
    static void FindPreamble(CCCPacket& packet, const uint8_t* bits);

private:
    // Pulse classes by width, each distinct width worked out once: widths
    // repeat, and a table lookup does not mispredict on random data.
    class PulseClassifier {
    public:
        explicit PulseClassifier(float halfTicks) : halfTicks_(halfTicks)
        {
            classOf_.fill(kUnknown);
            cleanSteps_.fill(kUnknown);
        }
        uint8_t First(uint8_t width) const { return PulseClassOf(width, halfTicks_, true); }
        uint8_t Of(uint8_t width)
        {
            uint8_t& c = classOf_[width];
            if (c == kUnknown)
                c = PulseClassOf(width, halfTicks_, false);
            return c;
        }
        // What a pulse of this width does in a clean packet, once it is known
        // (kUnknown before): see DecodeClean.
        const uint8_t* CleanSteps() const { return cleanSteps_.data(); }
        uint8_t LearnCleanStep(uint8_t width);

        static constexpr uint8_t kUnknown = 0xFF;

    private:
        float halfTicks_;
        std::array<uint8_t, 256> classOf_;
        std::array<uint8_t, 256> cleanSteps_;
    };

    bool PairAndEmit(EdgePacket& packet);
    void Locate(EdgePacket& packet) const;
    bool DecodeClean(EdgePacket& packet, PulseClassifier& classes);
    // True when the reading is hopeless (see ExtractResult).
    static bool Classify(EdgePacket& packet, PulseClassifier& classes);
    int Pair(EdgePacket& packet);

    bool TrialSearch(EdgePacket& packet);
    bool Trial(EdgePacket& packet, uint8_t mode);
    bool Emit(EdgePacket& packet);
    void MeasureUnitInterval(EdgePacket& packet, const uint8_t* bits) const;

    // Reused between packets so that decoding does not allocate per packet.
    std::vector<uint8_t> bitScratch_;
    std::vector<uint8_t> savedClasses_;
    int trialPassesLeft_ = 0;
    // Pulses before the one that carries bit 0, from the last decoding.
    int leadPulses_ = 0;
};

}  // namespace kovaro
