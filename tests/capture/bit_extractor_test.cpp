#include <gtest/gtest.h>

#include "capture/bit_extractor.h"
#include "stream_builders.h"

namespace kovaro {
namespace {

using test::BmcWidths;
using test::PacketFromWidths;
using test::Preamble;

std::vector<int> Bits(const CCCPacket& p)
{
    return std::vector<int>(p.bits.begin(), p.bits.begin() + p.bitCount);
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first bits of an SOP after the preamble: Sync-1 sent least significant bit first.
const std::vector<int> kSync1 = {0, 0, 0, 1, 1};

TEST(BitExtractor, ClassifiesAgainstTheDefaultUnitInterval)
{
    // Fewer than 151 entries at divisor 20: half interval 3.96 ticks.
    EdgePacket p = PacketFromWidths({8, 4, 6, 7, 2, 11, 2});
    BitExtractor().Extract(p);
    EXPECT_EQ(p.classCount, (PulseClassCounts{2, 1, 2, 1, 1}));
    EXPECT_EQ(p.widthSum, 40);

    // The first pulse is never ambiguous or too long.
    struct First { uint8_t width; int cls; };
    for (const First f : {First{2, 0}, First{4, 1}, First{6, 2}, First{11, 2}}) {
        EdgePacket q = PacketFromWidths({f.width, 8});
        BitExtractor().Extract(q);
        PulseClassCounts expected{};
        ++expected[size_t(f.cls)];
        ++expected[kPulseFull];
        EXPECT_EQ(q.classCount, expected) << int(f.width);
    }
}

TEST(BitExtractor, RecoversBitsPreambleAndUnitInterval)
{
    const std::vector<int> bits = Concat(Preamble(), Concat(kSync1, {0, 1, 1, 0, 1, 0, 0}));
    EdgePacket p = PacketFromWidths(BmcWidths(bits));
    ASSERT_EQ(BitExtractor().Extract(p), ExtractResult::Done);
    EXPECT_EQ(Bits(p), bits);
    EXPECT_TRUE(p.preambleFound);
    EXPECT_EQ(p.preambleStart, 0);
    EXPECT_EQ(p.firstDataBit, 64);
    EXPECT_EQ(p.preambleLength, 64);
    EXPECT_NEAR(p.avgUiUs, 8 * 20 / 48.0, 1e-4);
    EXPECT_EQ(p.repairedCount, 0);
}

TEST(BitExtractor, TheUnitIntervalSkipsPulsesBeforeTheFirstBit)
{
    // A half and a glitch ahead of the preamble carry no bit; the general
    // path decodes them, and the measurement starts after them all the same.
    const std::vector<int> bits = Concat(Preamble(), kSync1);
    std::vector<uint8_t> widths = {4, 2};
    const std::vector<uint8_t> bmc = BmcWidths(bits);
    widths.insert(widths.end(), bmc.begin(), bmc.end());
    EdgePacket p = PacketFromWidths(widths);
    BitExtractor().Extract(p);
    EXPECT_EQ(Bits(p), bits);
    ASSERT_TRUE(p.preambleFound);
    EXPECT_NEAR(p.avgUiUs, 8 * 20 / 48.0, 1e-4);
}

TEST(BitExtractor, LongPacketsMeasureTheirOwnUnitInterval)
{
    // 200 kbit/s: a full interval of 12 ticks reads as too long against the
    // default estimate, but 150 preamble pulses give the true one.
    const std::vector<int> bits = Concat(Preamble(), Concat(kSync1, Preamble(60)));
    EdgePacket p = PacketFromWidths(BmcWidths(bits, 12, 6));
    ASSERT_GT(p.edgeCount, 150);
    BitExtractor().Extract(p);
    EXPECT_EQ(Bits(p), bits);
    EXPECT_NEAR(p.avgUiUs, 5.0, 1e-4);

    EdgePacket shortOne = PacketFromWidths(BmcWidths(Concat(Preamble(), kSync1), 12, 6));
    BitExtractor().Extract(shortOne);
    EXPECT_EQ(shortOne.bitCount, 0);  // more than ten too-long pulses: not tried
    EXPECT_GT(shortOne.classCount[kPulseTooLong], 10);
}

TEST(BitExtractor, PreambleNeedsSixtyOneAlternatingBits)
{
    struct Case { std::vector<int> bits; bool found; int firstDataBit; };
    const Case cases[] = {
        {Concat(Preamble(61), {0, 0}), true, 60},
        {Concat(Preamble(60), {1, 1}), false, -1},
        {Concat({0, 0, 1, 1}, Concat(Preamble(62), {1, 0})), true, 66},  // the run starts at the second 1
    };
    for (const Case& c : cases) {
        EdgePacket p = PacketFromWidths(BmcWidths(c.bits));
        BitExtractor().Extract(p);
        ASSERT_EQ(Bits(p), c.bits);
        EXPECT_EQ(p.preambleFound, c.found);
        EXPECT_EQ(p.firstDataBit, c.firstDataBit);
        if (c.found) {
            EXPECT_EQ(p.preambleLength, c.firstDataBit - p.preambleStart);
            EXPECT_NEAR(p.avgUiUs, 8 * 20 / 48.0, 1e-4);
        }
    }
}

TEST(BitExtractor, FirstPulseYieldsABitOnlyWhenFull)
{
    EdgePacket full = PacketFromWidths({8, 4, 4, 8});
    BitExtractor().Extract(full);
    EXPECT_EQ(Bits(full), (std::vector<int>{0, 1, 0}));

    EdgePacket half = PacketFromWidths({4, 8, 4, 4, 8});
    BitExtractor().Extract(half);
    EXPECT_EQ(Bits(half), (std::vector<int>{0, 1, 0}));
}

TEST(BitExtractor, ResolvesAmbiguousPulses)
{
    struct Case { std::vector<uint8_t> widths; std::vector<int> bits; int repaired; };
    const Case cases[] = {
        {{8, 4, 6, 8}, {0, 1, 0}, 1},        // after a half: the second half
        {{8, 8, 6, 8}, {0, 0, 0, 0}, 1},     // alone between full bits: a 0
        {{8, 6, 4, 4, 8}, {0, 0, 1, 0}, 1},  // pairs from the end of the run first
        {{8, 6, 6, 8}, {0, 1, 0}, 2},        // only a trial as half pairs them
        {{8, 6, 6, 6, 8}, {0, 1, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        EdgePacket p = PacketFromWidths(c.widths);
        BitExtractor().Extract(p);
        EXPECT_EQ(Bits(p), c.bits) << ::testing::PrintToString(c.widths);
        EXPECT_EQ(p.repairedCount, c.repaired) << ::testing::PrintToString(c.widths);
    }
}

TEST(BitExtractor, LoneHalvesAreRejected)
{
    // Where pairing runs, the lone half is marked rejected; a clean packet
    // whose lone half is its last pulse just ends without it.
    struct Case { std::vector<uint8_t> widths; std::vector<int> bits; int rejected; };
    const Case cases[] = {
        {{8, 4, 8, 4, 4, 8}, {0}, 1},         // in the middle after a bit: emission stops there
        {{4, 4, 8, 4, 4}, {0, 1}, 1},         // before any bit it is tolerated
        {{8, 4, 4, 4}, {0, 1}, -1},           // an odd run of halves at the end leaves its last one
        {{8, 4, 4, 4, 4, 4, 8}, {0, 1, 1}, 5},
    };
    for (const Case& c : cases) {
        EdgePacket p = PacketFromWidths(c.widths);
        BitExtractor().Extract(p);
        EXPECT_EQ(Bits(p), c.bits) << ::testing::PrintToString(c.widths);
        if (c.rejected >= 0) {
            EXPECT_EQ(p.edges[size_t(c.rejected)].Mark(), kMarkRejected) << ::testing::PrintToString(c.widths);
        }
    }
}

TEST(BitExtractor, UnpairablePulsesInTheMiddleFailEmission)
{
    // A glitch between halves cannot be paired; a lone half at the end can stay.
    std::vector<uint8_t> widths = BmcWidths(Preamble());
    widths.insert(widths.end(), {4, 2, 4, 8, 8});
    EdgePacket p = PacketFromWidths(widths);
    BitExtractor().Extract(p);
    EXPECT_FALSE(p.preambleFound);

    std::vector<uint8_t> tail = BmcWidths(Concat(Preamble(), kSync1));
    tail.push_back(4);
    EdgePacket q = PacketFromWidths(tail);
    BitExtractor().Extract(q);
    EXPECT_TRUE(q.preambleFound);
    EXPECT_EQ(Bits(q), Concat(Preamble(), kSync1));
}

TEST(BitExtractor, AHopelessReadingFinishesAsExtractAloneDoes)
{
    // Glitches (2 ticks) and overlong pulses (11) between bits doom emission;
    // ambiguous pulses (6) make the trials run first. Last or before the
    // first bit the same pulses are tolerated.
    struct Case {
        std::vector<uint8_t> front;
        std::vector<uint8_t> back;
        bool hopeless;
    };
    const std::vector<Case> cases = {
        {{}, {4, 2, 4, 8, 8}, true},
        {{}, {6, 6, 2, 6, 8, 6, 4, 8}, true},
        {{}, {4, 11, 4, 8}, true},
        {{8, 2}, {}, true},
        {{}, {4, 4, 2}, false},
        {{4, 2, 4}, {8, 8}, false},
        {{}, {6, 4, 4, 6, 8}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> widths = c.front;
        const std::vector<uint8_t> body = BmcWidths(Concat(Preamble(), kSync1));
        widths.insert(widths.end(), body.begin(), body.end());
        widths.insert(widths.end(), c.back.begin(), c.back.end());
        EdgePacket whole = PacketFromWidths(widths);
        BitExtractor().Extract(whole);

        EdgePacket split = PacketFromWidths(widths);
        BitExtractor extractor;
        const ExtractResult first = extractor.Extract(split, true);
        EXPECT_EQ(first == ExtractResult::Hopeless, c.hopeless) << testing::PrintToString(widths);
        if (first == ExtractResult::Hopeless) {
            EXPECT_EQ(extractor.Finish(split), ExtractResult::Done);
            EXPECT_FALSE(split.preambleFound);
        }
        EXPECT_EQ(Bits(split), Bits(whole));
        EXPECT_EQ(split.classCount, whole.classCount);
        EXPECT_EQ(split.widthSum, whole.widthSum);
        EXPECT_EQ(split.repairedCount, whole.repairedCount);
        EXPECT_EQ(split.preambleFound, whole.preambleFound);
        EXPECT_EQ(split.firstDataBit, whole.firstDataBit);
        EXPECT_EQ(split.avgUiUs, whole.avgUiUs);
        for (int i = 0; i < whole.edgeCount; ++i) {
            EXPECT_EQ(split.edges[i].pulseClass, whole.edges[i].pulseClass) << i;
            EXPECT_EQ(split.edges[i].bitIndex, whole.edges[i].bitIndex) << i;
        }
    }
}

TEST(BitExtractor, TrialSearchIsBounded)
{
    // Thousands of ambiguous pulses that pair only one step at a time: the
    // search gives up instead of stalling the decoder.
    std::vector<uint8_t> widths(kMaxEdgeEntries, 6);
    widths[0] = 8;
    widths.back() = 8;
    EdgePacket p = PacketFromWidths(widths);
    EXPECT_EQ(BitExtractor().Extract(p), ExtractResult::Done);
    EXPECT_FALSE(p.preambleFound);

    // A few are resolved in full.
    std::vector<uint8_t> few(40, 6);
    few[0] = 8;
    few.back() = 8;
    EdgePacket q = PacketFromWidths(few);
    BitExtractor().Extract(q);
    EXPECT_EQ(q.bitCount, 1 + 19 + 1);
}

TEST(BitExtractor, PacketsWithoutEdgesAreLeftAlone)
{
    EdgePacket p;
    EXPECT_EQ(BitExtractor().Extract(p), ExtractResult::Done);
    EXPECT_EQ(p.bitCount, 0);
    EXPECT_FALSE(p.preambleFound);
}

}  // namespace
}  // namespace kovaro
