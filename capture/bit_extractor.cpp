#include "capture/bit_extractor.h"

#include <algorithm>
#include <new>

namespace kovaro {
namespace {

constexpr int kUnitIntervalPulses = 150;  // 150 preamble pulses span 100 bits
constexpr float kDefaultUnitIntervalUs = 3.3f;
constexpr int kMaxGlitches = 10;
constexpr int kMaxTooLong = 10;
constexpr int kPreambleAlternations = 60;

bool IsHalf(uint8_t c) { return c == kPulseHalf || c == kPulseResolvedHalf; }

}  // namespace

ExtractResult BitExtractor::Extract(CCCPacket& packet)
{
    if (packet.edgeCount <= 0 || packet.edges.size() < size_t(packet.edgeCount))
        return ExtractResult::Done;
    try {
        bitScratch_.reserve(size_t(packet.edgeCount));
        packet.bits.reserve(size_t(packet.edgeCount));
    } catch (const std::bad_alloc&) {
        return ExtractResult::NoMemory;
    }
    if (Run(packet)) {
        FindPreamble(packet);
        if (packet.preambleFound)
            MeasureUnitInterval(packet);
    }
    packet.repairedCount = int32_t(std::count_if(packet.edges.begin(), packet.edges.begin() + packet.edgeCount,
        [](const EdgeEntry& e) { return e.Class() == kPulseResolvedHalf || e.Class() == kPulseResolvedFull; }));
    packet.bits.shrink_to_fit();
    return ExtractResult::Done;
}

bool BitExtractor::Run(CCCPacket& packet)
{
    Classify(packet);
    if (packet.classCount[kPulseGlitch] > kMaxGlitches || packet.classCount[kPulseTooLong] > kMaxTooLong)
        return false;
    if (Pair(packet) == 0)
        return Emit(packet);
    trialPassesLeft_ = kMaxTrialPasses;
    return Trial(packet, kPulseResolvedHalf) || Trial(packet, kPulseResolvedFull);
}

void BitExtractor::Classify(CCCPacket& packet)
{
    const int n = packet.edgeCount;
    const float divisor = float(packet.tickDivisor);
    float unitUs = kDefaultUnitIntervalUs;
    if (n > kUnitIntervalPulses) {
        int32_t sum = 0;
        for (int i = 1; i <= kUnitIntervalPulses; ++i)
            sum += packet.edges[size_t(i)].width;
        unitUs = float(packet.tickDivisor * sum) / 48.0f / 50.0f * 0.5f;
    }
    const float halfTicks = unitUs * 48.0f / divisor * 0.5f;

    for (int i = 0; i < n; ++i) {
        EdgeEntry& e = packet.edges[size_t(i)];
        packet.widthSum += e.width;
        // Widths in tenths of a half interval; a degenerate estimate (all
        // preamble widths zero) must not turn into an undefined conversion.
        const float scaled = float(e.width * 10) / halfTicks;
        const int tenths = scaled < 1.0e6f ? int(scaled) : 1000000;
        uint8_t c;
        if (tenths <= 5)
            c = kPulseGlitch;
        else if (tenths <= 12)
            c = kPulseHalf;
        else if (i == 0)
            c = kPulseFull;  // the first pulse cannot be told ambiguous or too long
        else if (tenths <= 15)
            c = kPulseAmbiguous;
        else if (tenths <= 25)
            c = kPulseFull;
        else
            c = kPulseTooLong;
        ++packet.classCount[c];
        e.pulseClass = c;
        e.SetMark(c == kPulseFull ? kMarkZeroBit : kMarkNone);
    }
}

// Returns the number of pulses left unpaired. Entry 0 is the pulse before
// the first full bit boundary and is never paired.
int BitExtractor::Pair(CCCPacket& packet)
{
    EdgeEntry* e = packet.edges.data();
    const int n = packet.edgeCount;
    int unpaired = 0;
    int runEnd = 0;  // [a, runEnd) are unmarked while a < runEnd
    int a = 1;
    while (a < n) {
        if (a >= runEnd) {
            if (e[a].Mark() != kMarkNone) {
                ++a;
                continue;
            }
            runEnd = a;
            while (runEnd < n && e[runEnd].Mark() == kMarkNone)
                ++runEnd;
        }
        const uint8_t c = e[a].Class();
        if (c == kPulseFull || c == kPulseResolvedFull) {
            e[a].SetMark(kMarkZeroBit);
            ++a;
            continue;
        }
        const int run = runEnd - a;
        if (run == 1) {
            if (c == kPulseAmbiguous) {
                e[a].SetClass(kPulseResolvedFull);
                e[a].SetMark(kMarkZeroBit);
            } else {
                e[a].SetMark(kMarkRejected);
            }
            ++a;
            continue;
        }
        if (IsHalf(c)) {
            const uint8_t next = e[a + 1].Class();
            if (IsHalf(next) || next == kPulseAmbiguous) {
                if (next == kPulseAmbiguous)
                    e[a + 1].SetClass(kPulseResolvedHalf);
                e[a].SetMark(kMarkFirstHalf);
                e[a + 1].SetMark(kMarkSecondHalf);
                a += 2;
                continue;
            }
        }
        // Try to pair from the end of the run instead; the run then shrinks.
        const int last = runEnd - 1;
        const uint8_t lastClass = e[last].Class();
        const uint8_t beforeClass = e[last - 1].Class();
        if (IsHalf(lastClass) && (IsHalf(beforeClass) || beforeClass == kPulseAmbiguous)) {
            if (beforeClass == kPulseAmbiguous)
                e[last - 1].SetClass(kPulseResolvedHalf);
            e[last - 1].SetMark(kMarkFirstHalf);
            e[last].SetMark(kMarkSecondHalf);
            runEnd -= 2;
            continue;
        }
        unpaired += run;
        a = runEnd;
    }
    return unpaired;
}

bool BitExtractor::Trial(CCCPacket& packet, uint8_t mode)
{
    if (trialPassesLeft_ <= 0)
        return false;
    const int n = packet.edgeCount;
    EdgeEntry* e = packet.edges.data();
    int ambiguous = 0;
    while (ambiguous < n && e[ambiguous].Class() != kPulseAmbiguous)
        ++ambiguous;
    if (ambiguous == n)
        return false;

    const size_t saved = savedClasses_.size();
    savedClasses_.resize(saved + size_t(n));
    for (int i = 0; i < n; ++i)
        savedClasses_[saved + size_t(i)] = e[i].pulseClass;

    e[ambiguous].SetClass(mode);
    --trialPassesLeft_;
    bool ok;
    if (Pair(packet) == 0)
        ok = Emit(packet);
    else
        ok = Trial(packet, kPulseResolvedHalf) || Trial(packet, kPulseResolvedFull);

    if (!ok)
        for (int i = 0; i < n; ++i)
            e[i].pulseClass = savedClasses_[saved + size_t(i)];
    savedClasses_.resize(saved);
    return ok;
}

bool BitExtractor::Emit(CCCPacket& packet)
{
    bitScratch_.clear();
    const int n = packet.edgeCount;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        EdgeEntry& e = packet.edges[size_t(i)];
        e.bitIndex = kNoBit;
        switch (e.Mark()) {
        case kMarkZeroBit:
        case kMarkFirstHalf:
            e.bitIndex = uint16_t(bitScratch_.size());
            bitScratch_.push_back(e.Mark() == kMarkFirstHalf ? 1 : 0);
            break;
        case kMarkSecondHalf:
            break;
        default:
            // A lone pulse is tolerated only at either end of the packet.
            ok = i == 0 || i == n - 1 || bitScratch_.empty();
            break;
        }
    }
    packet.bits.assign(bitScratch_.begin(), bitScratch_.end());
    packet.bitCount = int32_t(packet.bits.size());
    return ok;
}

void BitExtractor::FindPreamble(CCCPacket& packet)
{
    const std::vector<uint8_t>& bits = packet.bits;
    const int n = packet.bitCount;
    int start = 0;
    int alternations = 0;
    int i = 1;
    for (; i < n && alternations < kPreambleAlternations; ++i) {
        if (bits[size_t(i)] != bits[size_t(i - 1)]) {
            ++alternations;
        } else {
            start = i;
            alternations = 0;
        }
    }
    if (alternations < kPreambleAlternations)
        return;
    while (i < n && bits[size_t(i)] != bits[size_t(i - 1)])
        ++i;
    int lastOne = i - 1;  // the run is [start, i)
    while (bits[size_t(lastOne)] != 1)
        --lastOne;
    packet.preambleFound = true;
    packet.preambleStart = start;
    packet.firstDataBit = lastOne + 1;
    packet.preambleLength = packet.firstDataBit - packet.preambleStart;
}

void BitExtractor::MeasureUnitInterval(CCCPacket& packet)
{
    const int from = packet.preambleStart + 1;
    const int to = packet.firstDataBit;
    int32_t sum = 0;
    bool started = false;
    for (int i = 0; i < packet.edgeCount; ++i) {
        const EdgeEntry& e = packet.edges[size_t(i)];
        if (e.bitIndex == uint16_t(to) && started) {
            packet.avgUiUs = float(packet.tickDivisor * sum) / float(packet.preambleLength - 1) / 48.0f;
            return;
        }
        if (e.bitIndex == uint16_t(from))
            started = true;
        if (started)
            sum += e.width;
    }
}

}  // namespace kovaro
