#pragma once
// Biphase mark coding of a transmission's bits into CC line edge times, with
// the impairments a test wants to provoke: jitter, duty-cycle distortion,
// glitches, bit errors, truncation and a missing EOP.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kovaro::sim {

inline constexpr double kNominalBitRate = 300000.0;
inline constexpr double kMinBitRate = 270000.0;
inline constexpr double kMaxBitRate = 330000.0;

// A short extra pulse pair a quarter unit interval into bit `bitIndex`, away
// from the middle transition of a 1.
struct Glitch {
    size_t bitIndex = 0;
    double widthNs = 100.0;
};

// Noise spikes: `count` short pulses per transmission, each two extra edges
// `widthNs` apart, at positions drawn from the seed anywhere between the first
// and the last edge (on a bit boundary as well as in the middle of a pulse).
// They are added after jitter and distortion, since they come from the line,
// not from the transmitter or the comparator.
struct SpikeNoise {
    int count = 0;
    double widthNs = 0.0;
};

struct BmcOptions {
    double bitRate = kNominalBitRate;
    double jitterNs = 0.0;          // each edge moves uniformly within +-jitterNs
    uint64_t seed = 1;              // jitter is deterministic for a seed
    double dutyDistortionNs = 0.0;  // high pulses last this much longer than low pulses
    std::vector<Glitch> glitches;
    SpikeNoise spikes;
};

// The distortion that makes every high pulse longer, and every low pulse
// shorter, by `fraction` of a half unit interval.
inline double DutyDistortionNs(double fraction, double bitRate) { return fraction * 1e9 / bitRate; }

// Changes to the bits before they are coded.
struct BitErrors {
    std::vector<size_t> flipPayloadBits;  // counted from the first bit after the ordered set
    size_t keepBits = 0;                  // 0 keeps all; otherwise the transmission stops early
    bool dropEop = false;
};

// `hasEop`: the bits end with an EOP symbol that dropEop may remove.
void ApplyBitErrors(std::vector<uint8_t>& bits, const BitErrors& errors, bool hasEop);

// Edge times in nanoseconds of `bits` sent from `startNs` on an idle-low line.
// Every bit starts with a transition and a 1 has one more in its middle. A
// closing edge ends the last bit, so every pulse of the transmission has both
// of its edges; when that leaves the line high, it returns low half a unit
// interval later, as a PD transmitter does before releasing the line.
std::vector<double> BmcEdges(std::span<const uint8_t> bits, double startNs, const BmcOptions& options);

// Unit interval in nanoseconds.
inline double UnitIntervalNs(double bitRate) { return 1e9 / bitRate; }

}  // namespace kovaro::sim
