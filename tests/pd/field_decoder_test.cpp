#include "pd/field_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovaro {
namespace {

CCCPacket WithBytes(const std::vector<uint8_t>& bytes)
{
    CCCPacket packet;
    std::copy(bytes.begin(), bytes.end(), packet.msgBytes.begin());
    packet.msgByteCount = int32_t(bytes.size());
    return packet;
}

struct ValueCase {
    int32_t bit;
    int32_t count;
    uint32_t expected;
};

// Bit b is bit (b mod 8) of byte b / 8; the field's first bit is its least
// significant one.
TEST(ShownData, ValuesAcrossByteBoundaries)
{
    const CCCPacket packet = WithBytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
    const ShownData data = ShownData::Message(packet);
    const ValueCase cases[] = {
        {0, 8, 0x12},         {0, 4, 0x2},          {4, 4, 0x1},        {4, 8, 0x41},
        {0, 16, 0x3412},      {6, 2, 0x0},          {6, 4, 0x0},        {9, 3, 0x2},
        {12, 9, 0x163},       {0, 32, 0x78563412},  {4, 32, 0xA7856341}, {7, 32, 0x34F0AC68},
        {8, 32, 0x9A785634},  {36, 28, 0xF0DEBC9},  {63, 1, 1},          {1, 1, 1},
        {0, 1, 0},            {28, 8, 0xA7},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(data.Value(c.bit, c.count), c.expected) << c.bit << "/" << c.count;
}

TEST(ShownData, MessageEndsAtItsCountedBytes)
{
    CCCPacket packet = WithBytes({0x01, 0x02, 0x03, 0x04});
    packet.msgBytes[4] = 0xEE;  // the CRC behind the counted bytes
    ShownData data = ShownData::Message(packet);
    EXPECT_EQ(data.Size(), 4u);
    EXPECT_EQ(data.Value(16, 32), 0x0403u);
    EXPECT_EQ(data.Value(32, 8), 0u);

    // The header is always there to read, even when fewer bytes were counted.
    packet.msgByteCount = 0;
    EXPECT_EQ(ShownData::Message(packet).Value(0, 32), 0x0201u);
    packet.msgByteCount = -3;
    EXPECT_EQ(ShownData::Message(packet).Size(), 2u);
}

TEST(ShownData, MessageAreaEndsAtItsLastByte)
{
    CCCPacket packet;
    packet.msgByteCount = 5000;  // never trusted beyond the area
    packet.msgBytes.back() = 0xA5;
    const ShownData data = ShownData::Message(packet);
    const int32_t lastBit = int32_t(kMaxMsgBytes) * 8 - 8;
    EXPECT_EQ(data.Value(lastBit, 8), 0xA5u);
    // Bits past the area read as zero, including a field that straddles its end.
    EXPECT_EQ(data.Value(lastBit + 4, 8), 0xAu);
    EXPECT_EQ(data.Value(lastBit + 8, 32), 0u);
    EXPECT_EQ(data.Value(1 << 20, 32), 0u);
    EXPECT_EQ(data.Value(-5, 8), 0u);
    EXPECT_EQ(data.Value(0, 0), 0u);
}

TEST(ShownData, BlockReadsTheAnnouncedSizeWithinTheBuffer)
{
    CCCPacket packet;
    packet.extBuffer = SharedBytes::Make({0x11, 0x22, 0x33, 0x44});
    packet.extTotalSize = 3;
    ShownData data = ShownData::Block(packet);
    EXPECT_FALSE(data.MissingBlock());
    EXPECT_EQ(data.Size(), 3u);
    EXPECT_EQ(data.Value(0, 32), 0x332211u);

    // A size beyond the buffer is cut to the buffer.
    packet.extTotalSize = 200;
    data = ShownData::Block(packet);
    EXPECT_EQ(data.Size(), 4u);
    EXPECT_EQ(data.Value(16, 32), 0x4433u);
}

TEST(ShownData, MissingBlockReadsAllOnes)
{
    CCCPacket packet;
    packet.extTotalSize = 28;
    const ShownData data = ShownData::Block(packet);
    EXPECT_TRUE(data.MissingBlock());
    for (int32_t count : {1, 4, 8, 17, 32})
        EXPECT_EQ(data.Value(0, count), 0xFFFFFFFFu) << count;
    EXPECT_EQ(data.Value(1000, 8), 0xFFFFFFFFu);
}

struct DescribeCase {
    int list;
    uint32_t value;
    const char* expected;
};

TEST(DescribeValue, ByValueList)
{
    const DescribeCase cases[] = {
        {9, 100, "5000 [mV]"},             // any value, x 50
        {10, 300, "3000 [mA]"},            // any value, x 10
        {2, 1, "DFP"},                     // single values
        {2, 0, "UFP"},
        {2, 2, ""},                        // no entry names it
        {3, 2, "Revision 3.0"},
        {8, 3, "Augmented Power Data Object (APDO)"},
        {5, 5, "Ping (Depricated)"},       // the list's own spelling
        {142, 17, "EPR_Source_Capabilities"},
        {143, 16, "DisplayPort Status Update"},
        {42, 16, ""},
    };
    for (const DescribeCase& c : cases)
        EXPECT_EQ(DescribeValue(c.value, FindValueList(c.list)), c.expected) << c.list << "/" << c.value;
}

TEST(DescribeValue, JoinsEveryMatchingEntry)
{
    const ValueListEntry entries[] = {
        field_data::BitsSet(0x1, "first"),
        field_data::BitsSet(0x4, "third"),
        field_data::Is(5, "five"),
        field_data::AnyValue("%d units", 3),
        field_data::AnyValue("100%% of %d%%", -1),
    };
    const ValueList list{999, entries};
    EXPECT_EQ(DescribeValue(5, &list), "first, third, five, 15 units, 100% of -5%");
    EXPECT_EQ(DescribeValue(2, &list), "6 units, 100% of -2%");
    // The product wraps like a 32-bit integer.
    EXPECT_EQ(DescribeValue(0x80000000u, &list), "-2147483648 units, 100% of -2147483648%");
}

TEST(DescribeValue, RowsWithoutOrPerMessageList)
{
    EXPECT_EQ(DescribeValue(5, nullptr), "");
    const FieldRow plain = field_data::Bits(0, 3, "Plain");
    const FieldRow perMessage = field_data::Bits(0, 4, "Message Type", kPerMessageValueList);
    const FieldRow listed = field_data::Bit(5, "Port Data Role", 2);
    EXPECT_EQ(DescribeValue(1, plain), "");
    EXPECT_EQ(DescribeValue(1, perMessage), "");
    EXPECT_EQ(DescribeValue(1, listed), "DFP");
}

TEST(AppendValueText, PlaceholdersAndLiterals)
{
    std::string out;
    AppendValueText(out, "a %d b %% c %x %", 42);
    EXPECT_EQ(out, "a 42 b % c %x %");
}

}  // namespace
}  // namespace kovaro
