#include "capture/bit_extractor.h"

#include <algorithm>
#include <array>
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
    if (packet.edgeCount <= 0 || packet.edges.size() < packet.edgeCount)
        return ExtractResult::Done;
    try {
        if (Run(packet)) {
            FindPreamble(packet);
            if (packet.preambleFound)
                MeasureUnitInterval(packet);
        }
    } catch (const std::bad_alloc&) {
        return ExtractResult::NoMemory;
    }
    // Only ambiguous pulses are ever resolved.
    if (packet.classCount[kPulseAmbiguous] > 0)
        packet.repairedCount = int32_t(std::count_if(packet.edges.begin(), packet.edges.begin() + packet.edgeCount,
            [](const EdgeEntry& e) { return e.Class() == kPulseResolvedHalf || e.Class() == kPulseResolvedFull; }));
    return ExtractResult::Done;
}

bool BitExtractor::Run(CCCPacket& packet)
{
    PulseClassifier classes(HalfIntervalTicks(packet));
    if (DecodeClean(packet, classes))
        return true;
    Classify(packet, classes);
    if (packet.classCount[kPulseGlitch] > kMaxGlitches || packet.classCount[kPulseTooLong] > kMaxTooLong)
        return false;
    if (Pair(packet) != 0)
        return TrialSearch(packet);
    return Emit(packet);
}

bool BitExtractor::TrialSearch(CCCPacket& packet)
{
    trialPassesLeft_ = kMaxTrialPasses;
    return Trial(packet, kPulseResolvedHalf) || Trial(packet, kPulseResolvedFull);
}

float BitExtractor::HalfIntervalTicks(const CCCPacket& packet)
{
    float unitUs = kDefaultUnitIntervalUs;
    if (packet.edgeCount > kUnitIntervalPulses) {
        int32_t sum = 0;
        for (int i = 1; i <= kUnitIntervalPulses; ++i)
            sum += packet.edges[size_t(i)].width;
        unitUs = float(packet.tickDivisor * sum) / 48.0f / 50.0f * 0.5f;
    }
    return unitUs * 48.0f / float(packet.tickDivisor) * 0.5f;
}

uint8_t BitExtractor::PulseClassifier::Compute(uint8_t width, bool first) const
{
    // Tenths of a half interval; a degenerate estimate (all preamble widths
    // zero) must not turn into an undefined conversion.
    const float scaled = float(width * 10) / halfTicks_;
    const int32_t tenths = scaled < 1.0e6f ? int32_t(scaled) : 1000000;
    if (tenths <= 5)
        return kPulseGlitch;
    if (tenths <= 12)
        return kPulseHalf;
    if (first)
        return kPulseFull;  // the first pulse cannot be told ambiguous or too long
    if (tenths <= 15)
        return kPulseAmbiguous;
    return tenths <= 25 ? kPulseFull : kPulseTooLong;
}

void BitExtractor::Classify(CCCPacket& packet, PulseClassifier& classes)
{
    EdgeEntry* e = packet.edges.data();
    const int n = packet.edgeCount;
    packet.classCount = {};
    int32_t widthSum = 0;
    for (int i = 0; i < n; ++i) {
        widthSum += e[i].width;
        const uint8_t c = i == 0 ? classes.First(e[i].width) : classes.Of(e[i].width);
        ++packet.classCount[c];
        // Full pulses are whole 0 bits from the start; the rest wait for pairing.
        e[i].pulseClass = uint8_t(c | (c == kPulseFull ? kMarkZeroBit << 3 : 0));
    }
    packet.widthSum = widthSum;
}

// Most packets are clean: after the first pulse nothing but half and full
// pulses, each half paired with the next. For them classification, pairing
// and emission give the same result in one pass, written without branches on
// the bits, since those mispredict on random data. Any other packet returns
// false having decided nothing, and the general path starts over.
bool BitExtractor::DecodeClean(CCCPacket& packet, PulseClassifier& classes)
{
    constexpr uint8_t kZeroBit = kPulseFull | kMarkZeroBit << 3;
    constexpr uint8_t kFirstHalf = kPulseHalf | kMarkFirstHalf << 3;
    constexpr uint8_t kSecondHalf = kPulseHalf | kMarkSecondHalf << 3;
    static_assert(kSecondHalf - kFirstHalf == 8 && kFirstHalf - kZeroBit == 7);

    EdgeEntry* e = packet.edges.data();
    const int n = packet.edgeCount;
    const uint8_t first = classes.First(e[0].width);
    int32_t widthSum = e[0].width;
    int32_t fulls = 0;

    bitScratch_.resize(size_t(n) + 1);
    uint8_t* bits = bitScratch_.data();
    uint32_t count = first == kPulseFull ? 1 : 0;
    bits[0] = 0;
    uint32_t waiting = 0;  // the pulse before is a first half whose partner is still to come
    for (int i = 1; i < n; ++i) {
        const uint8_t width = e[i].width;
        const uint8_t c = classes.Of(width);
        const uint32_t full = c == kPulseFull;
        if ((c != kPulseHalf && !full) || (waiting & full))
            return false;  // another class, or a lone half in the middle
        fulls += int32_t(full);
        widthSum += width;
        // Arithmetic instead of selects, which a compiler turns back into branches.
        const uint32_t isBit = full | (waiting ^ 1);
        StoreEntry(e[i], width, uint8_t(kFirstHalf + 8 * waiting - 7 * full), uint16_t(count | (isBit - 1)));
        bits[count] = uint8_t(full ^ 1);
        count += isBit;
        waiting = (full | waiting) ^ 1;
    }
    e[0].pulseClass = first == kPulseFull ? kZeroBit : first;
    e[0].bitIndex = first == kPulseFull ? 0 : kNoBit;
    if (waiting) {
        // A half left alone at the very end is no bit, and allowed.
        e[n - 1].pulseClass = kPulseHalf | kMarkRejected << 3;
        e[n - 1].bitIndex = kNoBit;
        --count;
    }
    std::array<int32_t, 5> counts{};
    counts[first] = 1;
    counts[kPulseFull] += fulls;
    counts[kPulseHalf] += n - 1 - fulls;
    packet.classCount = counts;
    packet.widthSum = widthSum;
    packet.bits.assign(bits, bits + count);
    packet.bitCount = int32_t(count);
    return true;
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
    const int n = packet.edgeCount;
    bitScratch_.resize(size_t(n));
    uint8_t* bits = bitScratch_.data();
    uint16_t count = 0;
    bool ok = true;
    EdgeEntry* e = packet.edges.data();
    for (int i = 0; i < n && ok; ++i) {
        const uint8_t mark = e[i].Mark();
        const bool isBit = mark == kMarkZeroBit || mark == kMarkFirstHalf;
        e[i].bitIndex = isBit ? count : kNoBit;
        bits[count] = mark == kMarkFirstHalf;
        count = uint16_t(count + isBit);
        // A lone pulse is tolerated only at either end of the packet.
        if (mark == kMarkNone || mark == kMarkRejected)
            ok = i == 0 || i == n - 1 || count == 0;
    }
    packet.bits.assign(bits, bits + count);
    packet.bitCount = count;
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
