#include "capture/packet_recovery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "capture/bit_extractor.h"
#include "pd/message_decoder.h"
#include "pd/ordered_set.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

constexpr float kUnreached = std::numeric_limits<float>::infinity();

// The last step of the shortest path to a position: the number of pulses
// taken, and whether they made a full unit interval. A skipped lone pulse at
// the start is a step of its own.
constexpr uint8_t kChoiceFull = 0x08;
constexpr uint8_t kChoiceSkip = 0x10;
constexpr uint8_t kChoiceLength = 0x07;

// Costs are squared deviations in half unit intervals. A merged spike pays
// for the two edges it throws away, so that pulses that fit as they are are
// never merged; a lone pulse at either end of the packet, which the plain
// reading tolerates too, pays for being left out.
constexpr float kSpikePenalty = 0.5f;
constexpr float kSkipPenalty = 1.0f;
// A spike is at most this share of a half unit interval wide, and never
// narrower than two ticks may be.
constexpr float kSpikeShare = 0.6f;
constexpr int kMinSpikeTicks = 2;

// The widths from which the unit interval and the asymmetry are measured:
// after the first pulse, whole periods of six preamble pulses (1 0 bits make
// half, half, full), in which each level holds one full and two halves.
constexpr int kPreamblePulses = 150;
constexpr int kPreamblePeriod = 6;
constexpr float kDefaultUnitIntervalUs = 3.3f;

// Fewer pulses cannot hold the 61 bits of a preamble.
constexpr int kMinPulses = 92;
constexpr uint8_t kUnknownClass = 0xFF;

// A reset is an ordered set alone; one with more behind it is no reset.
constexpr int32_t kMaxResetSymbols = 5;

}  // namespace

PacketRecovery::Scale::Scale(const Timing& timing)
    : inverse(1.0f / timing.half),
      evenOffset(timing.skew / timing.half),
      spikeMax(std::max(kMinSpikeTicks, int(kSpikeShare * timing.half)))
{
}

bool PacketRecovery::Recover(EdgePacket& packet)
{
    const int n = packet.edgeCount;
    if (n < kMinPulses || packet.edges.size() < n)
        return false;
    Timing measured;
    if (!MeasurePreamble(packet, measured))
        measured.half = kDefaultUnitIntervalUs * 48.0f / float(packet.tickDivisor) * 0.5f;

    // Pulse by pulse first, which is enough for most damage and cheap; then
    // the best reading as measured; then as that reading's own pulses say,
    // for a preamble that a spike or an odd first pulse made hard to measure;
    // then without asymmetry, for a front end whose levels differ only in
    // places. That is kMaxCandidates at most.
    bool found = TryReading(packet, measured, &PacketRecovery::ReadDirect) ||
                 TryReading(packet, measured, &PacketRecovery::ReadBest);
    if (!found && !steps_.empty()) {
        const Timing refined = Refined(packet, measured);
        if (std::fabs(refined.half - measured.half) > 0.02f * measured.half ||
            std::fabs(refined.skew - measured.skew) > 0.1f)
            found = TryReading(packet, refined, &PacketRecovery::ReadBest);
    }
    if (!found && measured.skew != 0.0f)
        found = TryReading(packet, Timing{measured.half, 0.0f}, &PacketRecovery::ReadBest);
    if (found)
        Adopt(packet);
    return found;
}

bool PacketRecovery::MeasurePreamble(const EdgePacket& packet, Timing& timing) const
{
    const int count = std::min(kPreamblePulses, packet.edgeCount - 1) / kPreamblePeriod * kPreamblePeriod;
    if (count < kPreamblePeriod)
        return false;
    const EdgeEntry* e = packet.edges.data();
    int32_t even = 0;
    int32_t odd = 0;
    for (int i = 1; i <= count; ++i)
        (i % 2 == 0 ? even : odd) += e[i].width;
    // Each period spans two bits, four half unit intervals.
    timing.half = float(even + odd) / (float(count) * 4.0f / 3.0f);
    timing.skew = float(even - odd) / float(count);
    return timing.half >= 1.0f;
}

bool PacketRecovery::TryReading(const EdgePacket& packet, const Timing& timing, Reader read)
{
    if (!(this->*read)(packet, timing))
        return false;
    EmitBits();
    BitExtractor::FindPreamble(reading_, bits_.data());
    if (!reading_.preambleFound)
        return false;
    MeasureUnitInterval(packet);
    if (!DecodeMessage(reading_))
        return false;
    return IsSopKind(reading_.orderedSet) || SymbolCount(reading_) <= kMaxResetSymbols;
}

bool PacketRecovery::ReadDirect(const EdgePacket& packet, const Timing& timing)
{
    // Each pulse as the interval it is nearest to, or, when a spike follows
    // it, merged with the spike and the pulse after, if that fits better.
    const int n = packet.edgeCount;
    const EdgeEntry* e = packet.edges.data();
    const Scale scale(timing);
    auto misfit = [](float v, bool middle) {
        const float half = (v - 1.0f) * (v - 1.0f);
        return middle ? half : std::min(half, (v - 2.0f) * (v - 2.0f));
    };
    steps_.clear();
    bool middle = false;
    for (int p = 0; p < n;) {
        float v = scale.Units(p, e[p].width);
        int length = 1;
        if (p + 2 < n && e[p + 1].width <= scale.spikeMax) {
            const float merged = scale.Units(p, e[p].width + e[p + 1].width + e[p + 2].width);
            if (misfit(merged, middle) < misfit(v, middle)) {
                v = merged;
                length = 3;
            }
        }
        const bool full = v >= 1.5f;
        if ((full && middle) || v < 0.5f || v >= 2.5f) {
            // A lone pulse is tolerated at either end.
            if (p != 0 && p + length != n)
                return false;
        } else {
            steps_.push_back(Step{uint16_t(p), uint8_t(length), full});
            middle = !full && !middle;
        }
        p += length;
    }
    return true;
}

bool PacketRecovery::ReadBest(const EdgePacket& packet, const Timing& timing)
{
    const int n = packet.edgeCount;
    const EdgeEntry* e = packet.edges.data();
    const Scale scale(timing);
    auto units = [&](int first, int width) { return scale.Units(first, width); };
    const int spikeMax = scale.spikeMax;

    // The cheapest reading of pulses [0, q) that ends at a bit boundary (B)
    // or in the middle of a 1 (M), and its last step.
    atBoundary_.resize(size_t(n) + 1);
    atMiddle_.resize(size_t(n) + 1);
    float* costB = atBoundary_.data();
    float* costM = atMiddle_.data();
    howB_.resize(size_t(n) + 1);
    howM_.resize(size_t(n) + 1);
    uint8_t* howB = howB_.data();
    uint8_t* howM = howM_.data();
    costB[0] = 0.0f;
    costM[0] = kUnreached;
    for (int q = 1; q <= n; ++q) {
        float b = kUnreached;
        float m = kUnreached;
        uint8_t stepB = 0;
        uint8_t stepM = 0;
        // Pulses [r, q) as one interval.
        auto consider = [&](int r, int width, float penalty) {
            const float v = units(r, width);
            const float half = (v - 1.0f) * (v - 1.0f) + penalty;
            const float full = (v - 2.0f) * (v - 2.0f) + penalty;
            const uint8_t length = uint8_t(q - r);
            if (costB[r] + full < b) {
                b = costB[r] + full;
                stepB = length | kChoiceFull;
            }
            if (costM[r] + half < b) {
                b = costM[r] + half;
                stepB = length;
            }
            if (costB[r] + half < m) {
                m = costB[r] + half;
                stepM = length;
            }
        };
        const int last = e[q - 1].width;
        consider(q - 1, last, 0.0f);
        // A spike in the middle: it and the rest of its pulse after it belong
        // to the interval the pulse before it started. At most two in a pulse.
        if (q >= 3 && e[q - 2].width <= spikeMax) {
            const int three = e[q - 3].width + e[q - 2].width + last;
            consider(q - 3, three, kSpikePenalty);
            if (q >= 5 && e[q - 4].width <= spikeMax)
                consider(q - 5, three + e[q - 5].width + e[q - 4].width, 2.0f * kSpikePenalty);
        }
        if (q == 1 && kSkipPenalty < b) {
            b = kSkipPenalty;
            stepB = kChoiceSkip | 1;
        }
        costB[q] = b;
        costM[q] = m;
        howB[q] = stepB;
        howM[q] = stepM;
    }

    // The best end: every pulse read, or a lone last pulse left out; a first
    // half left waiting at the very end is no bit.
    int p = n;
    bool middle = false;
    float best = kUnreached;
    for (int end : {n, n - 1}) {
        const float extra = end == n ? 0.0f : kSkipPenalty;
        if (costB[end] + extra < best) {
            best = costB[end] + extra;
            p = end;
            middle = false;
        }
        if (costM[end] + extra < best) {
            best = costM[end] + extra;
            p = end;
            middle = true;
        }
    }
    steps_.clear();
    if (best == kUnreached)
        return false;
    while (p > 0) {
        const uint8_t how = middle ? howM[p] : howB[p];
        if (how & kChoiceSkip)
            break;  // only ever the first pulse
        const bool isFull = (how & kChoiceFull) != 0;
        p -= how & kChoiceLength;
        steps_.push_back(Step{uint16_t(p), uint8_t(how & kChoiceLength), isFull});
        // A full interval and the first half of a 1 start at a boundary; a
        // second half starts in the middle.
        middle = !isFull && !middle;
    }
    std::reverse(steps_.begin(), steps_.end());
    return true;
}

void PacketRecovery::EmitBits()
{
    reading_.ResetDecoded();
    std::vector<uint8_t>& bits = bits_;
    bits.resize(steps_.size());
    bitPulse_.resize(steps_.size() + 1);
    size_t count = 0;
    bool waiting = false;  // a first half is waiting for its partner
    for (const Step& step : steps_) {
        // A bit starts with a full interval or with a first half.
        bitPulse_[count] = waiting ? bitPulse_[count] : step.firstPulse;
        bits[count] = !step.full;
        const bool ends = step.full || waiting;
        count += ends;
        waiting = !ends;
    }
    bits.resize(count);
    reading_.bits.assign(bits.data(), bits.data() + count);
    reading_.bitCount = int32_t(count);
}

void PacketRecovery::MeasureUnitInterval(const EdgePacket& packet)
{
    // As the plain reading measures it: the pulses from bit preambleStart + 1
    // up to the first data bit, which must exist.
    const int from = reading_.preambleStart + 1;
    const int to = reading_.firstDataBit;
    if (to >= reading_.bitCount)
        return;
    const EdgeEntry* e = packet.edges.data();
    int32_t sum = 0;
    for (int i = bitPulse_[size_t(from)]; i < bitPulse_[size_t(to)]; ++i)
        sum += e[i].width;
    reading_.avgUiUs = float(packet.tickDivisor * sum) / float(reading_.preambleLength - 1) / 48.0f;
}

PacketRecovery::Timing PacketRecovery::Refined(const EdgePacket& packet, const Timing& timing) const
{
    // Least squares over the single-pulse steps: width = units x half +- skew,
    // the sign by the pulse's level.
    const EdgeEntry* e = packet.edges.data();
    double uu = 0, us = 0, ss = 0, uw = 0, sw = 0;
    for (const Step& step : steps_) {
        if (step.length != 1)
            continue;
        const double u = step.full ? 2.0 : 1.0;
        const double s = step.firstPulse % 2 == 0 ? 1.0 : -1.0;
        const double w = e[step.firstPulse].width;
        uu += u * u;
        us += u * s;
        ss += s * s;
        uw += u * w;
        sw += s * w;
    }
    const double det = uu * ss - us * us;
    if (det <= 0.0)
        return timing;
    const double half = (uw * ss - us * sw) / det;
    const double skew = (uu * sw - us * uw) / det;
    if (!(half >= 1.0))
        return timing;
    return Timing{float(half), float(skew)};
}

int32_t PacketRecovery::RepairedPulses(const EdgePacket& packet) const
{
    // Pulses read otherwise than their width alone says: merged spikes and
    // their neighbours, and every pulse whose class is not the interval it
    // was taken for.
    const float half = BitExtractor::HalfIntervalTicks(packet);
    std::array<uint8_t, 256> classes;
    classes.fill(kUnknownClass);
    const EdgeEntry* e = packet.edges.data();
    int32_t repaired = 0;
    for (const Step& step : steps_) {
        if (step.length != 1) {
            repaired += step.length;
            continue;
        }
        const uint8_t width = e[step.firstPulse].width;
        uint8_t plain;
        if (step.firstPulse == 0) {
            plain = PulseClassOf(width, half, true);
        } else {
            if (classes[width] == kUnknownClass)
                classes[width] = PulseClassOf(width, half, false);
            plain = classes[width];
        }
        repaired += plain != (step.full ? kPulseFull : kPulseHalf);
    }
    return repaired;
}

void PacketRecovery::Adopt(EdgePacket& packet)
{
    packet.repairedCount = RepairedPulses(packet);
    packet.recovered = true;
    packet.bits = reading_.bits;
    packet.bitCount = reading_.bitCount;
    packet.preambleFound = reading_.preambleFound;
    packet.preambleStart = reading_.preambleStart;
    packet.preambleLength = reading_.preambleLength;
    packet.firstDataBit = reading_.firstDataBit;
    packet.avgUiUs = reading_.avgUiUs;
    packet.eopPos = reading_.eopPos;
    packet.eopFound = reading_.eopFound;
    packet.orderedSet = reading_.orderedSet;
    packet.msgBytes = reading_.msgBytes;
    packet.msgByteCount = reading_.msgByteCount;
    packet.bytesValid = reading_.bytesValid;
    packet.crcReceived = reading_.crcReceived;
    packet.crcGood = reading_.crcGood;
}

}  // namespace kovaro
