#include <gtest/gtest.h>

#include "packet_builder.h"
#include "pd/ordered_set.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

using test::LineBits;
using Line = std::vector<uint8_t>;  // 5-bit line values

struct SetCase { Line line; uint32_t kind; };

const SetCase kSets[] = {
    {{test::kLineSop.begin(), test::kLineSop.end()}, kOsSop},
    {{test::kLineSopPrime.begin(), test::kLineSopPrime.end()}, kOsSopPrime},
    {{test::kLineSopDoublePrime.begin(), test::kLineSopDoublePrime.end()}, kOsSopDoublePrime},
    {{test::kLineHardReset.begin(), test::kLineHardReset.end()}, kOsHardReset},
    {{test::kLineCableReset.begin(), test::kLineCableReset.end()}, kOsCableReset},
    {{test::kLineSopPrimeDebug.begin(), test::kLineSopPrimeDebug.end()}, kOsSopPrimeDebug},
    {{test::kLineSopDoublePrimeDebug.begin(), test::kLineSopDoublePrimeDebug.end()}, kOsSopDoublePrimeDebug},
};

CCCPacket OnTheLine(const Line& line)
{
    LineBits bits;
    for (uint8_t value : line)
        bits.Symbol(value);
    return bits.Packet();
}

TEST(DetectOrderedSet, RecognisesEveryKind)
{
    for (const SetCase& c : kSets) {
        Line line = c.line;
        line.push_back(test::kLineData[3]);  // what follows the set does not matter
        CCCPacket packet = OnTheLine(line);
        EXPECT_TRUE(DetectOrderedSet(packet)) << c.kind;
        EXPECT_EQ(packet.orderedSet, c.kind);
    }
}

TEST(DetectOrderedSet, OneWrongSymbolAnywhereIsNotRecognised)
{
    const uint8_t replacements[] = {test::kLineSync1, test::kLineSync2, test::kLineSync3, test::kLineRst1,
                                    test::kLineRst2,  test::kLineEop,   test::kLineData[0], 0x00 /* invalid */};
    for (const SetCase& c : kSets) {
        for (size_t position = 0; position < 4; ++position) {
            for (uint8_t replacement : replacements) {
                if (replacement == c.line[position])
                    continue;
                Line line = c.line;
                line[position] = replacement;
                bool isOtherSet = false;
                for (const SetCase& other : kSets)
                    isOtherSet |= other.line == line;
                if (isOtherSet)
                    continue;
                CCCPacket packet = OnTheLine(line);
                EXPECT_FALSE(DetectOrderedSet(packet)) << c.kind << " @" << position;
                EXPECT_EQ(packet.orderedSet, kOsUnknown);
            }
        }
    }
}

TEST(DetectOrderedSet, FourSync1IsNotSop)
{
    CCCPacket packet = OnTheLine(Line(4, test::kLineSync1));
    EXPECT_FALSE(DetectOrderedSet(packet));
    EXPECT_EQ(packet.orderedSet, kOsUnknown);
}

TEST(DetectOrderedSet, FewerThanFourSymbols)
{
    for (size_t n = 0; n < 4; ++n) {
        CCCPacket packet = OnTheLine(Line(n, test::kLineSync1));
        packet.orderedSet = kOsSop;
        EXPECT_FALSE(DetectOrderedSet(packet)) << n;
        EXPECT_EQ(packet.orderedSet, kOsTooShort);
    }
}

TEST(DetectOrderedSet, CountAndBitsMustBothReachFourSymbols)
{
    CCCPacket countBeyond = OnTheLine(Line(2, test::kLineSync1));
    countBeyond.bitCount = 30000;
    CCCPacket countShort = OnTheLine({test::kLineSync1, test::kLineSync1, test::kLineSync1, test::kLineSync2});
    countShort.bitCount = test::kPreambleBits + 3 * 5 + 4;
    for (CCCPacket* packet : {&countBeyond, &countShort}) {
        EXPECT_FALSE(DetectOrderedSet(*packet));
        EXPECT_EQ(packet->orderedSet, kOsTooShort);
    }
}

TEST(OrderedSetKinds, SopAndResetKinds)
{
    const uint32_t sop[] = {kOsSop, kOsSopPrime, kOsSopDoublePrime, kOsSopPrimeDebug, kOsSopDoublePrimeDebug};
    const uint32_t other[] = {kOsNone, kOsHardReset, kOsCableReset, kOsTooShort, kOsUnknown, 8};
    for (uint32_t kind : sop)
        EXPECT_TRUE(IsSopKind(kind) && !IsResetKind(kind)) << kind;
    for (uint32_t kind : other)
        EXPECT_FALSE(IsSopKind(kind)) << kind;
    EXPECT_TRUE(IsResetKind(kOsHardReset));
    EXPECT_TRUE(IsResetKind(kOsCableReset));
    EXPECT_FALSE(IsResetKind(kOsUnknown));
}

}  // namespace
}  // namespace kovaro
