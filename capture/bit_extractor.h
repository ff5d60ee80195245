#pragma once
// Recovers the bits of a BMC-coded packet from its pulse widths: classifies
// every pulse against the unit interval, pairs half-bit pulses into 1 bits,
// resolves ambiguous pulses by trial, emits the bits, then finds the preamble
// and measures the unit interval over it.
#include <array>
#include <cstdint>
#include <vector>

#include "capture/cc_packet.h"

namespace kovaro {

enum class ExtractResult {
    Done,      // bits, preamble and unit interval are as good as the pulses allow
    NoMemory,  // the bit array could not be had; the packet stays undecoded
};

class BitExtractor {
public:
    // The trial search over ambiguous pulses is exponential in their number;
    // a hostile or very noisy packet gets at most this many pairing passes.
    static constexpr int kMaxTrialPasses = 128;

    ExtractResult Extract(CCCPacket& packet);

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
        uint8_t First(uint8_t width) const { return Compute(width, true); }
        uint8_t Of(uint8_t width)
        {
            uint8_t& c = classOf_[width];
            if (c == kUnknown)
                c = Compute(width, false);
            return c;
        }
        // What a pulse of this width does in a clean packet, once it is known
        // (kUnknown before): see DecodeClean.
        const uint8_t* CleanSteps() const { return cleanSteps_.data(); }
        uint8_t LearnCleanStep(uint8_t width);

        static constexpr uint8_t kUnknown = 0xFF;

    private:
        uint8_t Compute(uint8_t width, bool first) const;
        float halfTicks_;
        std::array<uint8_t, 256> classOf_;
        std::array<uint8_t, 256> cleanSteps_;
    };

    bool Run(CCCPacket& packet);
    static float HalfIntervalTicks(const CCCPacket& packet);
    bool DecodeClean(CCCPacket& packet, PulseClassifier& classes);
    static void Classify(CCCPacket& packet, PulseClassifier& classes);
    int Pair(CCCPacket& packet);

    bool TrialSearch(CCCPacket& packet);
    bool Trial(CCCPacket& packet, uint8_t mode);
    bool Emit(CCCPacket& packet);
    static void FindPreamble(CCCPacket& packet);
    void MeasureUnitInterval(CCCPacket& packet) const;

    // Reused between packets so that decoding does not allocate per packet.
    std::vector<uint8_t> bitScratch_;
    std::vector<uint8_t> savedClasses_;
    int trialPassesLeft_ = 0;
    // Pulses before the one that carries bit 0, from the last decoding.
    int leadPulses_ = 0;
};

}  // namespace kovaro
