#include <gtest/gtest.h>

#include "packet_builder.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

using test::LineBits;

TEST(SymbolFromFiveBits, EveryFiveBitValue)
{
    std::array<uint8_t, 32> expected;
    expected.fill(kSymbolInvalid);
    for (uint8_t nibble = 0; nibble < 16; ++nibble)
        expected[test::kLineData[nibble]] = nibble;
    expected[test::kLineSync1] = kSymbolSync1;
    expected[test::kLineSync2] = kSymbolSync2;
    expected[test::kLineSync3] = kSymbolSync3;
    expected[test::kLineRst1] = kSymbolRst1;
    expected[test::kLineRst2] = kSymbolRst2;
    expected[test::kLineEop] = kSymbolEop;

    int invalid = 0;
    for (uint8_t v = 0; v < 32; ++v) {
        EXPECT_EQ(SymbolFromFiveBits(v), expected[v]) << int(v);
        invalid += expected[v] == kSymbolInvalid;
    }
    EXPECT_EQ(invalid, 10);
}

TEST(DecodeSymbols, DecodesEveryCodeFromTheBits)
{
    LineBits line;
    line.Set(test::kLineSop).Symbol(test::kLineRst1).Symbol(test::kLineRst2).Symbol(0x00).Symbol(0x1F);
    for (uint8_t line5 : test::kLineData)
        line.Symbol(line5);
    CCCPacket packet = line.Eop().Packet();

    const std::vector<uint8_t> expected = {
        kSymbolSync1, kSymbolSync1, kSymbolSync1, kSymbolSync2, kSymbolRst1, kSymbolRst2,
        kSymbolInvalid, kSymbolInvalid, 0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7,
        0x8, 0x9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, kSymbolEop,
    };
    EXPECT_EQ(DecodeSymbols(packet), int32_t(expected.size()));
    std::vector<uint8_t> symbols;
    symbols.resize(ReadSymbols(packet, symbols));
    EXPECT_EQ(symbols, expected);
    // From a later symbol: the rest, an odd count of them read in pairs.
    std::vector<uint8_t> rest;
    rest.resize(ReadSymbols(packet, rest, 12));
    EXPECT_EQ(rest, std::vector<uint8_t>(expected.begin() + 12, expected.end()));
    EXPECT_EQ(ReadSymbols(packet, rest, expected.size()), 0u);
    EXPECT_TRUE(packet.eopFound);
    EXPECT_EQ(packet.eopPos, test::kPreambleBits + 5 * 24);
}

TEST(DecodeSymbols, NonZeroBitBytesCountAsOne)
{
    CCCPacket packet = LineBits().Raw({0, 7, 0xFF, 0x80, 0}).Packet();  // 0x0E: nibble 6
    EXPECT_EQ(DecodeSymbols(packet), 1);
    EXPECT_EQ(SymbolAt(packet, 0), 0x6);
}

TEST(DecodeSymbols, KeepsGoingAfterEopAndRemembersTheLastOne)
{
    CCCPacket packet =
        LineBits().Set(test::kLineSop).Eop().Byte(0x5A).Eop().Symbol(test::kLineData[3]).Packet();
    EXPECT_EQ(DecodeSymbols(packet), 9);
    EXPECT_EQ(SymbolAt(packet, 8), 0x3);
    EXPECT_EQ(packet.eopPos, test::kPreambleBits + 5 * 7);
}

TEST(DecodeSymbols, DropsAnIncompleteLastGroup)
{
    for (int extra = 0; extra < 5; ++extra) {
        CCCPacket packet = LineBits().Set(test::kLineSop).Raw(std::vector<uint8_t>(size_t(extra), 1)).Packet();
        EXPECT_EQ(DecodeSymbols(packet), 4) << extra;
        EXPECT_FALSE(packet.eopFound);
        EXPECT_EQ(packet.eopPos, -1);
    }
}

TEST(DecodeSymbols, NothingWithoutPreambleOrDataStart)
{
    CCCPacket noPreamble = LineBits().Set(test::kLineSop).Eop().Packet();
    noPreamble.preambleFound = false;
    CCCPacket noDataStart = LineBits().Set(test::kLineSop).Eop().Packet();
    noDataStart.firstDataBit = -1;
    for (CCCPacket* packet : {&noPreamble, &noDataStart}) {
        packet->eopPos = 9;
        packet->eopFound = true;
        EXPECT_EQ(DecodeSymbols(*packet), 0);
        EXPECT_EQ(SymbolCount(*packet), 0);
        EXPECT_EQ(packet->eopPos, -1);
        EXPECT_FALSE(packet->eopFound);
    }
}

TEST(DecodeSymbols, InconsistentCountsNeverReadPastTheBits)
{
    struct Case { int16_t bitCount; int16_t firstDataBit; int32_t symbols; };
    const Case cases[] = {
        {30000, test::kPreambleBits, 5},  // count beyond the array: the array decides
        {INT16_MAX, test::kPreambleBits, 5},
        {-5, test::kPreambleBits, 0},
        {test::kPreambleBits + 25, INT16_MAX - 2, 0},
        {test::kPreambleBits + 25, -7, 0},
        {test::kPreambleBits + 25, test::kPreambleBits + 26, 0},
    };
    for (const Case& c : cases) {
        CCCPacket packet = LineBits().Set(test::kLineSop).Eop().Packet();
        packet.bitCount = c.bitCount;
        packet.firstDataBit = c.firstDataBit;
        EXPECT_EQ(DecodeSymbols(packet), c.symbols) << c.bitCount << " " << c.firstDataBit;
    }
}

}  // namespace
}  // namespace kovaro
