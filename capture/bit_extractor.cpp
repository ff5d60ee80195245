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
    if (packet.edgeCount <= 0 || packet.edges.size() < size_t(packet.edgeCount))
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
    Classify(packet);
    if (packet.classCount[kPulseGlitch] > kMaxGlitches || packet.classCount[kPulseTooLong] > kMaxTooLong)
        return false;
    if (OnlyHalvesAndFulls(packet))
        PairHalvesAndFulls(packet);
    else if (Pair(packet) != 0)
        return TrialSearch(packet);
    return Emit(packet);
}

bool BitExtractor::TrialSearch(CCCPacket& packet)
{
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

    // The class of every width, worked out once per distinct width: pulse
    // widths repeat, and a table lookup does not mispredict on random data.
    // A degenerate estimate (all preamble widths zero) must not turn into an
    // undefined conversion.
    constexpr uint8_t kUnknown = 0xFF;
    std::array<uint8_t, 256> classOf;
    classOf.fill(kUnknown);
    auto classify = [halfTicks](uint8_t width, bool first) {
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
    };

    EdgeEntry* e = packet.edges.data();
    int32_t widthSum = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t width = e[i].width;
        widthSum += width;
        uint8_t c = classOf[width];
        if (i == 0) {
            c = classify(width, true);
        } else if (c == kUnknown) {
            c = classify(width, false);
            classOf[width] = c;
        }
        ++packet.classCount[c];
        // Full pulses are whole 0 bits from the start; the rest wait for pairing.
        e[i].pulseClass = uint8_t(c | (c == kPulseFull ? kMarkZeroBit << 3 : 0));
    }
    packet.widthSum = widthSum;
}

// A clean packet has nothing but half and full pulses after its first one;
// the class counts tell, as they include the first pulse.
bool BitExtractor::OnlyHalvesAndFulls(const CCCPacket& packet)
{
    const int firstIsGlitch = packet.edges[0].Class() == kPulseGlitch ? 1 : 0;
    return packet.classCount[kPulseAmbiguous] == 0 && packet.classCount[kPulseTooLong] == 0 &&
           packet.classCount[kPulseGlitch] == firstIsGlitch;
}

// Pairing of a clean packet, without the branches that mispredict on random
// bits. Runs of halves pair from their start, and a half left alone at the end
// of a run is rejected, exactly as the general pairing does it.
void BitExtractor::PairHalvesAndFulls(CCCPacket& packet)
{
    constexpr uint8_t kFirstHalf = kPulseHalf | kMarkFirstHalf << 3;
    constexpr uint8_t kSecondHalf = kPulseHalf | kMarkSecondHalf << 3;
    constexpr uint8_t kLoneHalf = kPulseHalf | kMarkRejected << 3;
    EdgeEntry* e = packet.edges.data();
    const int n = packet.edgeCount;
    // Selects by masks: a compiler turns conditional moves on these bytes back
    // into branches, and those mispredict on random bits.
    auto select = [](bool condition, uint8_t a, uint8_t b) {
        const uint8_t mask = uint8_t(-int(condition));
        return uint8_t((a & mask) | (b & ~mask));
    };
    bool waiting = false;                 // e[i - 1] is a first half without its partner yet
    uint8_t previous = e[0].pulseClass;  // what e[i - 1] becomes unless it turns out alone
    for (int i = 1; i < n; ++i) {
        const uint8_t current = e[i].pulseClass;
        const bool half = current == kPulseHalf;
        e[i - 1].pulseClass = select(waiting & !half, kLoneHalf, previous);
        previous = select(half, select(waiting, kSecondHalf, kFirstHalf), current);
        waiting = half & !waiting;
    }
    e[n - 1].pulseClass = select(waiting, kLoneHalf, previous);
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
