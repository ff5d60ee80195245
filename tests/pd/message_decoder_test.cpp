#include <gtest/gtest.h>

#include <algorithm>

#include "capture/text_format.h"
#include "packet_builder.h"
#include "pd/message_decoder.h"
#include "pd/pd_texts.h"

namespace kovaro {
namespace {

using test::LineBits;
using test::MessagePacket;

std::vector<uint8_t> Counted(const CCCPacket& packet)
{
    return {packet.msgBytes.begin(), packet.msgBytes.begin() + packet.msgByteCount};
}

std::vector<uint8_t> Sequence(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    return bytes;
}

TEST(DecodeMessage, GoodMessagesOfEverySopKind)
{
    const std::vector<uint8_t> goodCrc = {0x41, 0x00};
    // Source_Capabilities, revision 3.0, one fixed 5 V / 3 A object.
    const std::vector<uint8_t> caps = {0xA1, 0x11, 0x2C, 0x91, 0x01, 0x08};
    const test::LineSet sets[] = {test::kLineSop, test::kLineSopPrime, test::kLineSopDoublePrime,
                                  test::kLineSopPrimeDebug, test::kLineSopDoublePrimeDebug};
    for (const test::LineSet& set : sets) {
        for (const std::vector<uint8_t>& bytes : {goodCrc, caps}) {
            CCCPacket packet = MessagePacket(set, bytes);
            EXPECT_TRUE(DecodeMessage(packet));
            EXPECT_TRUE(packet.bytesValid);
            EXPECT_TRUE(packet.crcGood);
            EXPECT_EQ(Counted(packet), bytes);
            EXPECT_EQ(packet.crcReceived, test::ReferenceCrc32(bytes));
        }
    }
}

TEST(DecodeMessage, GoodCrcOnTheWireCarriesItsKnownCrc)
{
    CCCPacket packet = MessagePacket(test::kLineSop, {0x41, 0x00});
    ASSERT_TRUE(DecodeMessage(packet));
    EXPECT_EQ(packet.crcReceived, 0xA8BB6CBBu);
    EXPECT_EQ(std::vector<uint8_t>(packet.msgBytes.begin() + 2, packet.msgBytes.begin() + 6),
              (std::vector<uint8_t>{0xBB, 0x6C, 0xBB, 0xA8}));
    EXPECT_EQ(CrcText(packet), "A8BB6CBBh");
}

TEST(DecodeMessage, Resets)
{
    for (const test::LineSet& set : {test::kLineHardReset, test::kLineCableReset}) {
        CCCPacket packet = LineBits().Set(set).Packet();
        EXPECT_TRUE(DecodeMessage(packet));
        EXPECT_EQ(packet.msgByteCount, 0);
        EXPECT_FALSE(packet.bytesValid);
        EXPECT_EQ(CrcText(packet), "-");
    }
}

// A packet that fails assembly keeps the bytes assembled so far.
struct BadCase {
    const char* what;
    LineBits line;
    int32_t msgByteCount;
    bool bytesValid;
    uint32_t crcReceived;
};

std::vector<BadCase> BadCases()
{
    const std::vector<uint8_t> bytes = {0x41, 0x00};
    std::vector<BadCase> cases;
    cases.push_back({"no EOP", LineBits().Set(test::kLineSop).WithCrc(bytes), 0, false, 0xFFFFFFFFu});
    cases.push_back({"10 symbols", LineBits().Set(test::kLineSop).Bytes({0x41, 0x00}).Symbol(test::kLineData[1]).Eop(),
                     0, false, 0xFFFFFFFFu});
    cases.push_back({"3 bytes", LineBits().Set(test::kLineSop).Bytes({0x41, 0x00, 0x12}).Eop(), 3, false, 0xFFFFFFFFu});
    cases.push_back({"K-code in the message",
                     LineBits().Set(test::kLineSop).Bytes({0x41, 0x00, 0x01}).Symbol(test::kLineSync1).WithCrc(bytes).Eop(),
                     3, false, 0xFFFFFFFFu});
    cases.push_back({"invalid symbol as high nibble",
                     LineBits().Set(test::kLineSop).WithCrc(bytes).Symbol(test::kLineData[2]).Symbol(0x00).Eop(),
                     6, false, 0xFFFFFFFFu});
    cases.push_back({"odd number of data symbols",
                     LineBits().Set(test::kLineSop).WithCrc(bytes).Symbol(test::kLineData[2]).Eop(), 6, false,
                     0xFFFFFFFFu});
    cases.push_back({"CRC mismatch", LineBits().Set(test::kLineSop).Bytes({0x41, 0x00, 0xBB, 0x6C, 0xBB, 0xA9}).Eop(),
                     2, true, 0xA9BB6CBBu});
    return cases;
}

TEST(DecodeMessage, InvalidMessages)
{
    for (const BadCase& c : BadCases()) {
        CCCPacket packet = c.line.Packet();
        EXPECT_FALSE(DecodeMessage(packet)) << c.what;
        EXPECT_EQ(packet.orderedSet, kOsSop) << c.what;
        EXPECT_EQ(packet.msgByteCount, c.msgByteCount) << c.what;
        EXPECT_EQ(packet.bytesValid, c.bytesValid) << c.what;
        EXPECT_EQ(packet.crcReceived, c.crcReceived) << c.what;
        EXPECT_FALSE(packet.crcGood) << c.what;
        EXPECT_EQ(CrcText(packet), Format("%08Xh(Bad)", c.crcReceived)) << c.what;
    }
}

TEST(DecodeMessage, NoOrderedSetMeansNoBytes)
{
    CCCPacket unknown = LineBits().Set({test::kLineSync1, test::kLineSync1, test::kLineSync1, test::kLineSync1})
                            .WithCrc({0x41, 0x00}).Eop().Packet();
    CCCPacket tooShort = LineBits().Set(test::kLineSop).Packet();
    tooShort.bitCount = test::kPreambleBits + 15;
    CCCPacket noPreamble = MessagePacket(test::kLineSop, {0x41, 0x00});
    noPreamble.preambleFound = false;
    for (CCCPacket* packet : {&unknown, &tooShort, &noPreamble}) {
        EXPECT_FALSE(DecodeMessage(*packet));
        EXPECT_EQ(packet->msgByteCount, 0);
        EXPECT_FALSE(packet->bytesValid);
        EXPECT_FALSE(packet->crcGood);
        EXPECT_EQ(CrcText(*packet), "-");
    }
    EXPECT_EQ(unknown.orderedSet, kOsUnknown);
    EXPECT_EQ(tooShort.orderedSet, kOsTooShort);
    EXPECT_EQ(noPreamble.orderedSet, kOsTooShort);
}

TEST(DecodeMessage, SymbolsAfterTheEopAreIgnored)
{
    CCCPacket packet = LineBits().Set(test::kLineSop).WithCrc({0x41, 0x00}).Eop().Byte(0x7E).Symbol(0x00).Packet();
    EXPECT_TRUE(DecodeMessage(packet));
    EXPECT_EQ(packet.msgByteCount, 2);
    EXPECT_TRUE(SymbolListText(packet).ends_with("[EOP]E7"));
}

TEST(DecodeMessage, LargestMessageFillsTheBuffer)
{
    const std::vector<uint8_t> bytes = Sequence(kMaxMsgBytes - 4);
    CCCPacket packet = MessagePacket(test::kLineSop, bytes);
    EXPECT_TRUE(DecodeMessage(packet));
    EXPECT_EQ(packet.msgByteCount, kMaxMsgBytes - 4);
    EXPECT_EQ(Counted(packet), bytes);
}

TEST(DecodeMessage, OverlongRunStopsAtTheBufferAndIsNotValid)
{
    for (size_t n : {size_t(kMaxMsgBytes - 3), size_t(kMaxMsgBytes), size_t(2000)}) {
        const std::vector<uint8_t> bytes = Sequence(n);
        std::vector<uint8_t> wire = bytes;
        const uint32_t crc = test::ReferenceCrc32(bytes);
        for (int k = 0; k < 4; ++k)
            wire.push_back(uint8_t(crc >> (8 * k)));
        CCCPacket packet = MessagePacket(test::kLineSop, bytes);
        EXPECT_FALSE(DecodeMessage(packet)) << n;
        EXPECT_FALSE(packet.bytesValid);
        EXPECT_FALSE(packet.crcGood);
        EXPECT_EQ(packet.msgByteCount, kMaxMsgBytes);
        EXPECT_EQ(packet.crcReceived, 0xFFFFFFFFu);
        EXPECT_TRUE(std::equal(packet.msgBytes.begin(), packet.msgBytes.end(), wire.begin()));
    }
}

TEST(DecodeMessage, DecodingAgainLeavesNothingStale)
{
    CCCPacket packet = MessagePacket(test::kLineSop, Sequence(30));
    ASSERT_TRUE(DecodeMessage(packet));
    packet.bits = LineBits().Set(test::kLineHardReset).Packet().bits;
    packet.bitCount = int32_t(packet.bits.size());
    EXPECT_TRUE(DecodeMessage(packet));
    EXPECT_EQ(packet.orderedSet, kOsHardReset);
    EXPECT_EQ(packet.msgByteCount, 0);
    EXPECT_EQ(packet.crcReceived, 0u);
    EXPECT_TRUE(std::all_of(packet.msgBytes.begin(), packet.msgBytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(AssembleMessage, BitCountBeyondTheBitsHeld)
{
    CCCPacket packet = MessagePacket(test::kLineSop, {0x41, 0x00});
    DecodeMessage(packet);
    packet.bits = std::vector<uint8_t>(packet.bits.begin(), packet.bits.begin() + test::kPreambleBits + 11 * 5);
    packet.bitCount = 5000;
    EXPECT_FALSE(AssembleMessage(packet));
    EXPECT_EQ(packet.msgByteCount, 3);  // the eleventh symbol has no partner
    EXPECT_FALSE(packet.bytesValid);
}

}  // namespace
}  // namespace kovaro
