#include "capture/bit_extractor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace kovaro {
namespace {

constexpr int kUnitIntervalPulses = 150;  // 150 preamble pulses span 100 bits
constexpr float kDefaultUnitIntervalUs = 3.3f;
constexpr int kMaxGlitches = 10;
constexpr int kMaxTooLong = 10;
constexpr int kPreambleAlternations = 60;
// 0, 1, 0, 1, ...: from index 0 or 1 the start of a preamble beginning with that bit.
constexpr auto kAlternatingBits = [] {
    std::array<uint8_t, kPreambleAlternations + 2> bits{};
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = uint8_t(i & 1);
    return bits;
}();

bool IsHalf(uint8_t c) { return c == kPulseHalf || c == kPulseResolvedHalf; }

}  // namespace

ExtractResult BitExtractor::Extract(EdgePacket& packet, bool stopWhenHopeless)
{
    if (packet.edgeCount <= 0 || packet.edges.size() < packet.edgeCount)
        return ExtractResult::Done;
    try {
        PulseClassifier classes(HalfIntervalTicks(packet));
        if (!DecodeClean(packet, classes)) {
            if (Classify(packet, classes) && stopWhenHopeless)
                return ExtractResult::Hopeless;
            return Finish(packet);
        }
        Locate(packet);
    } catch (const std::bad_alloc&) {
        return ExtractResult::NoMemory;
    }
    return ExtractResult::Done;
}

ExtractResult BitExtractor::Finish(EdgePacket& packet)
{
    try {
        if (PairAndEmit(packet))
            Locate(packet);
    } catch (const std::bad_alloc&) {
        return ExtractResult::NoMemory;
    }
    // Only ambiguous pulses are ever resolved.
    if (packet.classCount[kPulseAmbiguous] > 0)
        packet.repairedCount = int32_t(std::count_if(packet.edges.begin(), packet.edges.begin() + packet.edgeCount,
            [](const EdgeEntry& e) { return e.Class() == kPulseResolvedHalf || e.Class() == kPulseResolvedFull; }));
    return ExtractResult::Done;
}

void BitExtractor::Locate(EdgePacket& packet) const
{
    // The bits as extracted, one to a byte, before the packet packs them.
    FindPreamble(packet, bitScratch_.data());
    if (packet.preambleFound)
        MeasureUnitInterval(packet, bitScratch_.data());
}

bool BitExtractor::PairAndEmit(EdgePacket& packet)
{
    if (packet.classCount[kPulseGlitch] > kMaxGlitches || packet.classCount[kPulseTooLong] > kMaxTooLong)
        return false;
    if (Pair(packet) != 0)
        return TrialSearch(packet);
    return Emit(packet);
}

bool BitExtractor::TrialSearch(EdgePacket& packet)
{
    trialPassesLeft_ = kMaxTrialPasses;
    return Trial(packet, kPulseResolvedHalf) || Trial(packet, kPulseResolvedFull);
}

float BitExtractor::HalfIntervalTicks(const EdgePacket& packet)
{
    float unitUs = kDefaultUnitIntervalUs;
    if (packet.edgeCount > kUnitIntervalPulses) {
        const EdgeEntry* e = packet.edges.data();
        int32_t sum = 0;
        for (int i = 1; i <= kUnitIntervalPulses; ++i)
            sum += e[i].width;
        unitUs = float(packet.tickDivisor * sum) / 48.0f / 50.0f * 0.5f;
    }
    return unitUs * 48.0f / float(packet.tickDivisor) * 0.5f;
}

uint8_t PulseClassOf(uint8_t width, float halfTicks, bool first)
{
    // Tenths of a half interval; a degenerate estimate (all preamble widths
    // zero) must not turn into an undefined conversion.
    const float scaled = float(width * 10) / halfTicks;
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

bool BitExtractor::Classify(EdgePacket& packet, PulseClassifier& classes)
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
    if (packet.classCount[kPulseGlitch] + packet.classCount[kPulseTooLong] == 0)
        return false;
    // A glitch or an overlong pulse is never paired nor a bit of its own, and
    // a full pulse is a bit from the start: one of the former after one of
    // the latter, and not last, fails emission whatever the pairing does.
    int i = 0;
    while (i < n && e[i].Class() != kPulseFull)
        ++i;
    for (++i; i + 1 < n; ++i) {
        if (e[i].Class() == kPulseGlitch || e[i].Class() == kPulseTooLong)
            return true;
    }
    return false;
}

namespace {

// A clean pulse's step, as a nibble for each state of the bit being built:
// the low nibble when a new bit starts with it, the high one when it follows
// a first half. Bit 0 is the bit value, bit 1 says the pulse starts a bit,
// bit 2 that it leaves a first half waiting (it is also the shift to the
// next nibble), bit 3 that the packet is not clean after all.
constexpr uint8_t kStepBitValue = 1;
constexpr uint8_t kStepStartsBit = 2;
constexpr uint8_t kStepWaits = 4;
constexpr uint8_t kStepFails = 8;
constexpr uint8_t kHalfStep = (kStepBitValue | kStepStartsBit | kStepWaits) | kStepBitValue << 4;
constexpr uint8_t kFullStep = kStepStartsBit | kStepFails << 4;
constexpr uint8_t kOtherStep = kStepFails | kStepFails << 4;

}  // namespace

uint8_t BitExtractor::PulseClassifier::LearnCleanStep(uint8_t width)
{
    const uint8_t c = Of(width);
    const uint8_t step = c == kPulseHalf ? kHalfStep : c == kPulseFull ? kFullStep : kOtherStep;
    cleanSteps_[width] = step;
    return step;
}

// Most packets are clean: after the first pulse nothing but half and full
// pulses, each half paired with the next. For them classification, pairing
// and emission give the same bits and counts in one pass of table steps,
// without branches on the bits, since those mispredict on random data. The
// entries' classes and marks are left unwritten: the edge list is released
// right after decoding, and the unit interval is measured from the bits. Any
// other packet returns false having decided nothing, and the general path
// starts over.
bool BitExtractor::DecodeClean(EdgePacket& packet, PulseClassifier& classes)
{
    const EdgeEntry* e = packet.edges.data();
    const int n = packet.edgeCount;
    const uint8_t first = classes.First(e[0].width);
    int32_t widthSum = e[0].width;

    bitScratch_.resize(size_t(n) + 1);
    uint8_t* bits = bitScratch_.data();
    uint32_t count = first == kPulseFull ? 1 : 0;
    bits[0] = 0;
    const uint8_t* steps = classes.CleanSteps();
    uint32_t shift = 0;  // kStepWaits while a first half waits for its partner
    for (int i = 1; i < n; ++i) {
        const uint8_t width = e[i].width;
        uint32_t step = uint32_t(steps[width] >> shift) & 0x0F;
        if (step & kStepFails) {
            if (steps[width] != PulseClassifier::kUnknown)
                return false;  // another class, or a lone half in the middle
            step = uint32_t(classes.LearnCleanStep(width) >> shift) & 0x0F;
            if (step & kStepFails)
                return false;
        }
        widthSum += width;
        bits[count] = uint8_t(step);  // the other step bits are masked off below
        count += (step & kStepStartsBit) >> 1;
        shift = step & kStepWaits;
    }
    // A half left alone at the very end is no bit, and allowed.
    const uint32_t loneHalf = shift ? 1 : 0;
    count -= loneHalf;

    // A separate pass, since it vectorizes: bit values and the 1 bits, each a pair of halves.
    uint32_t ones = 0;
    for (uint32_t k = 0; k < count; ++k) {
        bits[k] &= kStepBitValue;
        ones += bits[k];
    }
    const int32_t halves = int32_t(2 * ones + loneHalf);
    packet.bits.assign(bits, bits + count);
    PulseClassCounts counts{};
    counts[first] = 1;
    counts[kPulseHalf] += halves;
    counts[kPulseFull] += n - 1 - halves;
    packet.classCount = counts;
    packet.widthSum = widthSum;
    packet.bitCount = int32_t(count);
    leadPulses_ = first == kPulseFull ? 0 : 1;
    return true;
}

// Returns the number of pulses left unpaired. Entry 0 is the pulse before
// the first full bit boundary and is never paired.
int BitExtractor::Pair(EdgePacket& packet)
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

bool BitExtractor::Trial(EdgePacket& packet, uint8_t mode)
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

bool BitExtractor::Emit(EdgePacket& packet)
{
    const int n = packet.edgeCount;
    bitScratch_.resize(size_t(n));
    uint8_t* bits = bitScratch_.data();
    uint16_t count = 0;
    bool ok = true;
    EdgeEntry* e = packet.edges.data();
    leadPulses_ = 0;
    for (int i = 0; i < n && ok; ++i) {
        const uint8_t mark = e[i].Mark();
        const bool isBit = mark == kMarkZeroBit || mark == kMarkFirstHalf;
        if (count == 0)
            leadPulses_ = i;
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

void BitExtractor::FindPreamble(CCCPacket& packet, const uint8_t* bits)
{
    const int n = packet.bitCount;
    // The alternating run so far is [start, i); it is a preamble once it
    // holds 61 bits, that is 60 alternations.
    int start = 0;
    int i = 1;
    if (n > kPreambleAlternations && bits[0] <= 1 &&
        std::memcmp(bits, kAlternatingBits.data() + bits[0], kPreambleAlternations + 1) == 0) {
        i = kPreambleAlternations + 1;  // nearly every packet starts with its preamble
    }
    for (; i < n && i - 1 - start < kPreambleAlternations; ++i) {
        if (bits[i] == bits[i - 1])
            start = i;
    }
    if (i - 1 - start < kPreambleAlternations)
        return;
    while (i < n && bits[i] != bits[i - 1])
        ++i;
    int lastOne = i - 1;
    while (bits[lastOne] != 1)
        --lastOne;
    packet.preambleFound = true;
    packet.preambleStart = start;
    packet.firstDataBit = lastOne + 1;
    packet.preambleLength = packet.firstDataBit - packet.preambleStart;
}

void BitExtractor::MeasureUnitInterval(EdgePacket& packet, const uint8_t* bits) const
{
    // The widths from the pulse of bit preambleStart + 1 up to the pulse of
    // bit firstDataBit, which must exist. After the lead pulses a 0 bit is
    // one pulse and a 1 bit two, so the pulses follow from the bits.
    const int from = packet.preambleStart + 1;
    const int to = packet.firstDataBit;
    if (to >= packet.bitCount)
        return;
    int pulse = leadPulses_;
    for (int k = 0; k < from; ++k)
        pulse += 1 + bits[k];
    const int begin = pulse;
    for (int k = from; k < to; ++k)
        pulse += 1 + bits[k];
    const EdgeEntry* e = packet.edges.data();
    int32_t sum = 0;
    for (int i = begin; i < pulse; ++i)
        sum += e[i].width;
    packet.avgUiUs = float(packet.tickDivisor * sum) / float(packet.preambleLength - 1) / 48.0f;
}

}  // namespace kovaro
