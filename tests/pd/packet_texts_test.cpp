// The shared packet texts: time, description dispatch and the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "message_builder.h"
#include "pd/other_messages.h"
#include "pd/packet_texts.h"
#include "pd/power_data_objects.h"
#include "pd/vdm_description.h"

namespace kovaro {
namespace {

using test::DataMessage;
using test::ExtendedMessage;

TEST(TimeText, Cases)
{
    struct Case {
        int64_t us;
        const char* text;
    };
    const Case cases[] = {
        {0, "  0s   0ms   0us"},
        {-1500, "- 0s   1ms 500us"},
        {1, "  0s   0ms   1us"},
        {999999, "  0s 999ms 999us"},
        {1000000, "  1s   0ms   0us"},
        {59999999, " 59s 999ms 999us"},
        {60000000, "  1min  0s 000ms 000us"},
        {61002003, "  1min  1s 002ms 003us"},
        {-61002003, "- 1min  1s 002ms 003us"},
        {3599999999, " 59min 59s 999ms 999us"},
        {3600000000, " 1h  0min  0s 000ms 000us"},
        {3723004005, " 1h  2min  3s 004ms 005us"},
        {-3723004005, "-1h  2min  3s 004ms 005us"},
        {36000000000, " 10h  0min  0s 000ms 000us"},
        // Hours beyond a 16-bit count are shown in full rather than wrapped.
        {int64_t(65536) * 3600000000, " 65536h  0min  0s 000ms 000us"},
        {std::numeric_limits<int64_t>::max(), " 2562047788h  0min 54s 775ms 807us"},
        {std::numeric_limits<int64_t>::min(), "-2562047788h  0min 54s 775ms 808us"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeText(c.us), c.text) << c.us;
}

// The text is written without printf; it is still what the printf formats
// print, over every unit's edges and many values between.
TEST(TimeText, AsThePrintfFormats)
{
    auto printed = [](int64_t t) {
        const char sign = t < 0 ? '-' : ' ';
        const uint64_t m = t < 0 ? 0 - uint64_t(t) : uint64_t(t);
        const unsigned long long h = m / 3600000000ull;
        const int min = int(m / 60000000ull % 60), s = int(m / 1000000ull % 60);
        const int ms = int(m % 1000000ull / 1000), us = int(m % 1000);
        char text[80];
        if (h != 0)
            std::snprintf(text, sizeof text, "%c%lluh %2dmin %2ds %03dms %03dus", sign, h, min, s, ms, us);
        else if (min != 0)
            std::snprintf(text, sizeof text, "%c%2dmin %2ds %03dms %03dus", sign, min, s, ms, us);
        else
            std::snprintf(text, sizeof text, "%c%2ds %3dms %3dus", sign, s, ms, us);
        return std::string(text);
    };
    std::vector<int64_t> times = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    for (int64_t unit : {int64_t(1), int64_t(1000), int64_t(1000000), int64_t(60000000), int64_t(3600000000)})
        for (int64_t k : {1, 9, 10, 59, 60, 99, 100, 999, 1000})
            for (int64_t d : {-1, 0, 1})
                for (int64_t sign : {1, -1})
                    times.push_back(sign * (k * unit + d));
    uint64_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        times.push_back(int64_t(x >> (i % 40)));
    }
    for (int64_t t : times) {
        const std::string text = TimeText(t);
        ASSERT_EQ(text, printed(t)) << t;
        size_t longest = 0;
        for (size_t at = 0; at <= text.size();) {
            const size_t end = std::min(text.find(' ', at), text.size());
            longest = std::max(longest, end - at);
            at = end + 1;
        }
        ASSERT_GE(TimeTextLongestPiece(t), longest) << text;
    }
}

TEST(AvgUi, Tolerance)
{
    struct Case {
        float ui;
        bool bad;
    };
    const Case cases[] = {{0.0f, true},  {3.02f, true}, {3.0299f, true}, {3.03f, false}, {3.333f, false},
                          {3.7f, false}, {3.70f, false}, {3.7001f, true}, {-1.0f, true},  {100.0f, true},
                          {std::numeric_limits<float>::quiet_NaN(), true}, {std::numeric_limits<float>::infinity(), true}};
    for (const Case& c : cases)
        EXPECT_EQ(AvgUiOutOfRange(c.ui), c.bad) << c.ui;
}

TEST(PacketTimes, DisplayTimeAndLength)
{
    CCCPacket p;
    p.relTimeUs = 123456789;
    EXPECT_EQ(PacketDisplayTime(p), 123456789);  // without a store the origin is 0
    struct Case {
        int32_t widthSum, divisor;
        int64_t us;
    };
    const Case cases[] = {{0, 20, 0}, {8, 20, 3}, {1192, 20, 496}, {48, 1, 1}, {47, 1, 0}, {1275000, 256, 6800000}};
    for (const Case& c : cases) {
        p.widthSum = c.widthSum;
        p.tickDivisor = c.divisor;
        EXPECT_EQ(PacketLengthUs(p), c.us) << c.widthSum << " " << c.divisor;
    }
}

TEST(DataObjectsText, ReceivedObjects)
{
    EXPECT_EQ(DataObjectsText(DataMessage(0x0041, {})), "");
    EXPECT_EQ(DataObjectsText(DataMessage(0x1161, {0x2601912C})), "[1]:2601912Ch ");
    EXPECT_EQ(DataObjectsText(DataMessage(0x0042, {0x1304B12C, 0x0000000F, 0xFFFFFFFF})),
              "[1]:1304B12Ch [2]:0000000Fh [3]:FFFFFFFFh ");
    EXPECT_EQ(DataObjectsText(DataMessage(0x0042, {1, 2, 3, 4, 5, 6, 7})),
              "[1]:00000001h [2]:00000002h [3]:00000003h [4]:00000004h [5]:00000005h [6]:00000006h [7]:00000007h ");

    // A header that announces more objects than arrived shows only those that did.
    CCCPacket cut = DataMessage(0x0042, {0xAABBCCDD, 0x11223344});
    test::SetObjectCount(cut, 7);
    EXPECT_EQ(DataObjectsText(cut), "[1]:AABBCCDDh [2]:11223344h ");
    cut.msgByteCount = 9;  // the second object is one byte short
    EXPECT_EQ(DataObjectsText(cut), "[1]:AABBCCDDh ");
    cut.msgByteCount = 1000;  // a count beyond the buffer is still limited by the header
    EXPECT_EQ(DataObjectsText(cut).size(), 7u * 14u);

    EXPECT_EQ(DataObjectsText(ExtendedMessage(2, 0x8001, {0x01})), "");
}

TEST(ExtendedDataHex, Cases)
{
    std::vector<uint8_t> hundred(100);
    for (size_t i = 0; i < hundred.size(); ++i)
        hundred[i] = uint8_t(i);

    // Chunked, Data Size 100, seven data objects: this chunk's 26 bytes.
    CCCPacket chunk = ExtendedMessage(1, 0x8000 | 100, std::vector<uint8_t>(hundred.begin(), hundred.begin() + 26));
    ASSERT_EQ(chunk.msgByteCount, 30);
    std::string expected;
    for (int i = 0; i < 26; ++i)
        expected += (i ? "-" : "") + std::string(1, "0123456789ABCDEF"[i >> 4]) + "0123456789ABCDEF"[i & 15];
    EXPECT_EQ(ExtendedDataHex(chunk), expected + "h");

    EXPECT_EQ(ExtendedDataHex(ExtendedMessage(16, 0x8002, {0x03, 0x00})), "03-00h");
    // Data Size 0: nothing at all.
    EXPECT_EQ(ExtendedDataHex(ExtendedMessage(16, 0x8000, {0x03, 0x00})), "");
    // Fewer bytes than the Data Size announces: what is there.
    EXPECT_EQ(ExtendedDataHex(ExtendedMessage(2, 0x0007, {0xAA, 0xBB})), "AA-BBh");
    // Unchunked, the size limits the padding away.
    EXPECT_EQ(ExtendedDataHex(ExtendedMessage(2, 0x0003, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF})), "AA-BB-CCh");

    // No data byte counted: just the suffix.
    CCCPacket headerOnly = ExtendedMessage(2, 0x0005, {});
    headerOnly.msgByteCount = 4;
    EXPECT_EQ(ExtendedDataHex(headerOnly), "h");
    // A chunked header whose object count leaves no room for data.
    CCCPacket noObjects = ExtendedMessage(2, 0x8005, {1, 2, 3, 4, 5});
    test::SetObjectCount(noObjects, 0);
    EXPECT_EQ(ExtendedDataHex(noObjects), "h");
    // Without the extended header among the counted bytes nothing is announced.
    CCCPacket shortPacket = ExtendedMessage(2, 0x0005, {1, 2, 3});
    shortPacket.msgByteCount = 3;
    EXPECT_EQ(ExtendedDataHex(shortPacket), "");
    // A damaged count never reaches past the buffer: at most 264 data bytes.
    CCCPacket huge = ExtendedMessage(2, 0x01FF, std::vector<uint8_t>(264, 0x5A));
    huge.msgByteCount = 30000;
    EXPECT_EQ(ExtendedDataHex(huge).size(), 264u * 3u);
}

TEST(MessageBytes, HexAndAscii)
{
    CCCPacket p = DataMessage(0x1161, {0x4B4F2041});  // "A OK" little-endian
    EXPECT_EQ(MessageBytesHex(p), "61 11 41 20 4F 4B");
    EXPECT_EQ(MessageBytesAscii(p), "a.A OK");

    CCCPacket all;
    all.orderedSet = kOsSopDoublePrime;
    for (int i = 0; i < 256; ++i)
        all.msgBytes[size_t(i)] = uint8_t(i);
    all.msgByteCount = 256;
    const std::string ascii = MessageBytesAscii(all);
    ASSERT_EQ(ascii.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(ascii[size_t(i)], i >= 0x20 && i <= 0x7E ? char(i) : '.') << i;
    EXPECT_EQ(MessageBytesHex(all).substr(0, 14), "00 01 02 03 04");
    EXPECT_EQ(MessageBytesHex(all).substr(767 - 8), "FD FE FF");

    // Hard Reset, Cable Reset and the unrecognised kinds have no message bytes.
    for (uint32_t kind : {kOsHardReset, kOsCableReset, kOsTooShort, kOsUnknown, kOsNone}) {
        CCCPacket q = p;
        q.orderedSet = kind;
        EXPECT_EQ(MessageBytesHex(q), "") << kind;
        EXPECT_EQ(MessageBytesAscii(q), "") << kind;
    }
    // The debug kinds carry bytes, and a failed CRC keeps them.
    p.orderedSet = kOsSopPrimeDebug;
    p.crcGood = false;
    EXPECT_EQ(MessageBytesHex(p), "61 11 41 20 4F 4B");

    // Counts outside the buffer are clamped to it.
    p.msgByteCount = -3;
    EXPECT_EQ(MessageBytesHex(p), "");
    EXPECT_EQ(MessageBytesAscii(p), "");
    p.msgByteCount = 5000;
    EXPECT_EQ(MessageBytesHex(p).size(), size_t(kMaxMsgBytes) * 3 - 1);
    EXPECT_EQ(MessageBytesAscii(p).size(), size_t(kMaxMsgBytes));
}

TEST(BitsText, Cases)
{
    CCCPacket p;
    EXPECT_EQ(BitsText(p), " (0bits)");
    p.bits = {1, 0, 1, 1};
    p.bitCount = 4;
    EXPECT_EQ(BitsText(p), "1011 (4bits)");
    // Never past the bits that exist, whatever the count says.
    p.bitCount = 9;
    EXPECT_EQ(BitsText(p), "1011 (9bits)");
    p.bitCount = 2;
    EXPECT_EQ(BitsText(p), "10 (2bits)");
    p.bitCount = -1;
    EXPECT_EQ(BitsText(p), " (-1bits)");
}

// The description of each message kind comes from the right summary.
TEST(DescriptionText, Dispatch)
{
    using Describe = std::string (*)(const CCCPacket&);
    struct Case {
        const char* what;
        CCCPacket packet;
        Describe describe;
    };
    auto block = SharedBytes::Make(std::vector<uint8_t>(25, uint8_t(0)));
    (*block)[18] = 5;
    (*block)[19] = 15;
    (*block)[20] = 60;
    (*block)[23] = 45;
    (*block)[24] = 140;
    CCCPacket sourceExt = ExtendedMessage(1, 0x8000 | 25, std::vector<uint8_t>(block->begin(), block->begin() + 26 - 2));
    test::AttachBlock(sourceExt, block, 25, 0, 24, true);
    CCCPacket sinkExt = ExtendedMessage(15, 0x8000 | 25, std::vector<uint8_t>(block->begin(), block->begin() + 24));
    test::AttachBlock(sinkExt, block, 25, 0, 24, true);
    auto eprBlock = SharedBytes::Make(test::LeBytes({0x2601912C, 0x0002D12C, 0x000641F4}));
    CCCPacket eprSource = ExtendedMessage(17, 0x8000 | 12, *eprBlock);
    test::AttachBlock(eprSource, eprBlock, 12, 0, 12, true);
    CCCPacket eprSink = ExtendedMessage(18, 0x8000 | 12, *eprBlock);
    test::AttachBlock(eprSink, eprBlock, 12, 0, 12, true);

    // The fixed PDO flag B28 reads differently for sources and sinks.
    const uint32_t fixed = 0x3601912C;
    const Case cases[] = {
        {"Source_Capabilities", DataMessage(0x01A1, {fixed}), [](const CCCPacket& p) {
             return CapabilitiesDescription(p, false);
         }},
        {"Request", DataMessage(0x1042, {0x1304B12C}), [](const CCCPacket& p) { return RequestDescription(p, false); }},
        {"BIST", DataMessage(0x0083, {0x50000000}), BistDescription},
        {"Sink_Capabilities", DataMessage(0x0084, {fixed}), [](const CCCPacket& p) {
             return CapabilitiesDescription(p, true);
         }},
        {"Get_Country_Info", DataMessage(0x0087, {0x55530000}), CountryDescription},
        {"Enter_USB", DataMessage(0x0088, {0x10000000}), EnterUsbDescription},
        {"EPR_Request", DataMessage(0x0089, {0x1304B12C, 0x0601912C}), [](const CCCPacket& p) {
             return RequestDescription(p, true);
         }},
        {"EPR_Mode", DataMessage(0x008A, {0x01F00000}), EprModeDescription},
        {"Source_Info", DataMessage(0x008B, {0x80141414}), SourceInfoDescription},
        {"Revision", DataMessage(0x008C, {0x31100000}), RevisionDescription},
        {"Vendor_Defined", DataMessage(0x008F, {0xFF008001}), VdmDescription},
        {"Source_Capabilities_Extended", sourceExt, SourceRatingDescription},
        {"Sink_Capabilities_Extended", sinkExt, SinkRatingDescription},
        {"Extended_Control", ExtendedMessage(16, 0x8002, {0x03, 0x00}), ExtendedControlDescription},
        {"EPR_Source_Capabilities", eprSource, [](const CCCPacket& p) { return EprCapabilitiesDescription(p, false); }},
        {"EPR_Sink_Capabilities", eprSink, [](const CCCPacket& p) { return EprCapabilitiesDescription(p, true); }},
    };
    for (const Case& c : cases) {
        const std::string text = DescriptionText(c.packet);
        EXPECT_FALSE(text.empty()) << c.what;
        EXPECT_EQ(text, c.describe(c.packet)) << c.what;
    }
    EXPECT_NE(DescriptionText(cases[0].packet), CapabilitiesDescription(cases[0].packet, true));
    EXPECT_NE(DescriptionText(cases[3].packet), CapabilitiesDescription(cases[3].packet, false));
}

TEST(DescriptionText, EmptyForTheRest)
{
    struct Case {
        const char* what;
        CCCPacket packet;
    };
    CCCPacket badCrc = DataMessage(0x01A1, {0x2601912C});
    badCrc.crcGood = false;
    CCCPacket noPreamble = DataMessage(0x01A1, {0x2601912C});
    noPreamble.preambleFound = false;
    CCCPacket hardReset = DataMessage(0x01A1, {0x2601912C});
    hardReset.orderedSet = kOsHardReset;
    CCCPacket unknown = DataMessage(0x01A1, {0x2601912C});
    unknown.orderedSet = kOsUnknown;
    CCCPacket oneByte = DataMessage(0x01A1, {0x2601912C});
    oneByte.msgByteCount = 1;
    const Case cases[] = {
        {"GoodCRC", DataMessage(0x0041, {})},
        {"Soft_Reset", DataMessage(0x008D, {})},
        {"control type 15 (no objects)", DataMessage(0x008F, {})},
        {"Battery_Status", DataMessage(0x0085, {0x00640000})},
        {"Alert", DataMessage(0x0086, {0x04000000})},
        {"data type 13", DataMessage(0x008D, {0x12345678})},
        {"data type 14", DataMessage(0x008E, {0x12345678})},
        {"Status", ExtendedMessage(2, 0x8007, {1, 2, 3, 4, 5, 6, 7})},
        {"Manufacturer_Info", ExtendedMessage(7, 0x8004, {1, 2, 'A', 'B'})},
        {"Vendor_Defined_Extended", ExtendedMessage(30, 0x8004, {0x01, 0x80, 0x00, 0xFF})},
        {"bad CRC", badCrc},
        {"no preamble", noPreamble},
        {"Hard Reset", hardReset},
        {"unrecognised ordered set", unknown},
        {"no header received", oneByte},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescriptionText(c.packet), "") << c.what;

    // The same header in a revision 2.0 message is not extended: type 1 with
    // one object is then Source_Capabilities.
    CCCPacket rev20 = DataMessage(0x9061, {0x2601912C});
    EXPECT_FALSE(DescriptionText(rev20).empty());
    EXPECT_EQ(DescriptionText(rev20), CapabilitiesDescription(rev20, false));
}

}  // namespace
}  // namespace kovaro
