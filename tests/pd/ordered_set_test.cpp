#include <gtest/gtest.h>

#include "pd/ordered_set.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

using Symbols = std::vector<uint8_t>;

struct SetCase { Symbols symbols; uint32_t kind; };

const SetCase kSets[] = {
    {{kSymbolSync1, kSymbolSync1, kSymbolSync1, kSymbolSync2}, kOsSop},
    {{kSymbolSync1, kSymbolSync1, kSymbolSync3, kSymbolSync3}, kOsSopPrime},
    {{kSymbolSync1, kSymbolSync3, kSymbolSync1, kSymbolSync3}, kOsSopDoublePrime},
    {{kSymbolRst1, kSymbolRst1, kSymbolRst1, kSymbolRst2}, kOsHardReset},
    {{kSymbolRst1, kSymbolSync1, kSymbolRst1, kSymbolSync3}, kOsCableReset},
    {{kSymbolSync1, kSymbolRst2, kSymbolRst2, kSymbolSync3}, kOsSopPrimeDebug},
    {{kSymbolSync1, kSymbolRst2, kSymbolSync3, kSymbolSync2}, kOsSopDoublePrimeDebug},
};

CCCPacket WithSymbols(const Symbols& symbols)
{
    CCCPacket packet;
    packet.symbols = symbols;
    packet.symbolCount = int32_t(symbols.size());
    return packet;
}

TEST(DetectOrderedSet, RecognisesEveryKind)
{
    for (const SetCase& c : kSets) {
        Symbols symbols = c.symbols;
        symbols.push_back(0x3);  // what follows the set does not matter
        CCCPacket packet = WithSymbols(symbols);
        EXPECT_TRUE(DetectOrderedSet(packet)) << c.kind;
        EXPECT_EQ(packet.orderedSet, c.kind);
        EXPECT_TRUE(std::equal(c.symbols.begin(), c.symbols.end(), packet.sopSymbols.begin()));
    }
}

TEST(DetectOrderedSet, OneWrongSymbolAnywhereIsNotRecognised)
{
    const uint8_t replacements[] = {kSymbolSync1, kSymbolSync2, kSymbolSync3, kSymbolRst1,
                                    kSymbolRst2,  kSymbolEop,   0x0,          kSymbolInvalid};
    for (const SetCase& c : kSets) {
        for (size_t position = 0; position < 4; ++position) {
            for (uint8_t replacement : replacements) {
                if (replacement == c.symbols[position])
                    continue;
                Symbols symbols = c.symbols;
                symbols[position] = replacement;
                bool isOtherSet = false;
                for (const SetCase& other : kSets)
                    isOtherSet |= other.symbols == symbols;
                if (isOtherSet)
                    continue;
                CCCPacket packet = WithSymbols(symbols);
                EXPECT_FALSE(DetectOrderedSet(packet)) << c.kind << " @" << position;
                EXPECT_EQ(packet.orderedSet, kOsUnknown);
                EXPECT_EQ(packet.sopSymbols[position], replacement);
            }
        }
    }
}

TEST(DetectOrderedSet, FourSync1IsNotSop)
{
    CCCPacket packet = WithSymbols({kSymbolSync1, kSymbolSync1, kSymbolSync1, kSymbolSync1});
    EXPECT_FALSE(DetectOrderedSet(packet));
    EXPECT_EQ(packet.orderedSet, kOsUnknown);
}

TEST(DetectOrderedSet, FewerThanFourSymbols)
{
    for (size_t n = 0; n < 4; ++n) {
        CCCPacket packet = WithSymbols(Symbols(n, kSymbolSync1));
        packet.sopSymbols = {1, 2, 3, 4};
        EXPECT_FALSE(DetectOrderedSet(packet)) << n;
        EXPECT_EQ(packet.orderedSet, kOsTooShort);
        EXPECT_EQ(packet.sopSymbols, (std::array<uint8_t, 4>{0xFE, 0xFE, 0xFE, 0xFE}));
    }
}

TEST(DetectOrderedSet, CountAndStoredSymbolsMustBothReachFour)
{
    CCCPacket countBeyond = WithSymbols({kSymbolSync1, kSymbolSync1});
    countBeyond.symbolCount = 40;
    CCCPacket countShort = WithSymbols({kSymbolSync1, kSymbolSync1, kSymbolSync1, kSymbolSync2, 0x1});
    countShort.symbolCount = 3;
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
