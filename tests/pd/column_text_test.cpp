// Every column's text, emptiness and sort key on representative packets, and
// the column search and CSV fields built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "column_fixtures.h"
#include "message_builder.h"
#include "pd/column_text.h"

namespace kovaro {
namespace {

constexpr int64_t kIdle = 2500;

struct PacketCase {
    const char* what;
    CCCPacket packet;
    // Per column whether its condition holds; the text may still be empty.
    std::string_view conditions;
    const char* texts[kColumnCount];
};

const std::string kPreambleBits = [] {
    std::string bits;
    for (int i = 0; i < 32; ++i)
        bits += "01";
    return bits;
}();

std::vector<PacketCase> Cases()
{
    static const std::string goodCrcBits =
        kPreambleBits + "0001100011000111000110010010100010101111111101100111011011111101011101011100101010110 (149bits)";
    static const std::string capsBits =
        kPreambleBits +
        "00011000110001110001100100110110010100100101100101100101100110010011110111000101111100010111101011011001000101101010011110110 (189bits)";
    static const std::string extBits =
        kPreambleBits +
        "00011000110001110001011111100101110110010010101111011110100110101011110111101111010011100111010001111010110111001011100110110 (189bits)";
    static const std::string vdmBits =
        kPreambleBits +
        "00011000110110001100101110100101010100101001001111011110110101111011111011110111010100111010101001110010101001111100100110110 (189bits)";
    static const std::string resetBits = kPreambleBits + "11100111001110010011 (84bits)";
    static const std::string badBits =
        kPreambleBits + "0001100011000111000110010010100010101111100100010110101010101101001110111100100110110 (149bits)";
    return {
        {"GoodCRC",
         test::GoodCrcPacket(),
         "11111111111111100000011111111111111111",
         {"3", "  0s   2ms 500us", "  1s 234ms 567us", "496", "5.00", "1.500", "CC2", "SOP", "Sink", "UFP", "",
          "GoodCRC", "1", "2.0", "0", "", "", "", "", "", "", "", "2", "0241h", "",
          "[SYNC-1][SYNC-1][SYNC-1][SYNC-2]142079D05B64[EOP]", "46B50D97h", "223", "1.70", "0.012", "0.04",
          "-0.003", goodCrcBits.c_str(), "64", "3.333", "41 02", "A.", "7.500"}},
        {"Source_Capabilities",
         test::SourceCapsPacket(),
         "11111111111111110000011111111111111111",
         {"4", "  0s   2ms 500us", "  1min  1s 002ms 003us", "630", "5.00", "1.500", "CC1", "SOP", "Source", "DFP", "",
          "Source_Capabilities", "0", "3.0", "1", "0", "", "", "", "", "",
          "[1]<Fixed> 5000[mV]/3000[mA] (Dual-Role Power)(USB Communications)(Data-Role Data)(Peak Current=0) ", "6",
          "11A1h", "[1]:2601912Ch ", "[SYNC-1][SYNC-1][SYNC-1][SYNC-2]1A11C219106272BA123E[EOP]", "E321AB27h", "283",
          "1.70", "0.012", "0.04", "-0.003", capsBits.c_str(), "64", "3.333", "A1 11 2C 91 01 26", "..,..&",
          "7.500"}},
        {"Extended_Control",
         test::ExtendedControlPacket(),
         "11111111111111111111111111111111111111",
         {"5", "  0s   2ms 500us", " 1h  2min  3s 004ms 005us", "630", "5.00", "1.500", "CC2", "SOP", "Sink", "UFP",
          "", "Extended_Control", "3", "3.0", "1", "1", "8002h", "1", "0", "0", "2", "EPR_KeepAlive", "6", "9690h",
          "03-00h", "[SYNC-1][SYNC-1][SYNC-1][SYNC-2]096920083000895E3F29[EOP]", "92F3E598h", "283", "1.70", "0.012",
          "0.04", "-0.003", extBits.c_str(), "64", "3.333", "90 96 02 80 03 00", "......", "7.500"}},
        {"Discover Identity on SOP'",
         test::DiscoverIdentityPacket(),
         "11111111111111110000011111111111111111",
         {"6", "  0s   2ms 500us", "  0s   0ms 999us", "630", "5.00", "1.500", "CC1", "SOP'", "", "", "UFP or DFP",
          "Vendor_Defined", "2", "3.0", "1", "0", "", "", "", "", "",
          "Discover Identity (Request) (SVID=StdID)(Object Position=0)(Ver.2.0)", "6", "148Fh", "[1]:FF00A001h ",
          "[SYNC-1][SYNC-1][SYNC-3][SYNC-3]F841100A00FF463E2878[EOP]", "8782E364h", "283", "1.70", "0.012", "0.04",
          "-0.003", vdmBits.c_str(), "64", "3.333", "8F 14 01 A0 00 FF", "......", "7.500"}},
        {"Hard Reset",
         test::HardResetPacket(),
         "11111111000000000000001001111111111001",
         {"7", "  0s   2ms 500us", "  5s   0ms   0us", "280", "5.00", "1.500", "CC2", "Hard Reset", "", "", "", "",
          "", "", "", "", "", "", "", "", "", "", "0", "", "", "[RST-1][RST-1][RST-1][RST-2]", "-", "126", "1.70",
          "0.012", "0.04", "-0.003", resetBits.c_str(), "64", "3.333", "", "", "7.500"}},
        {"bad CRC",
         test::BadCrcPacket(),
         "11111111000000000000001001111111111111",
         {"8", "  0s   2ms 500us", "  5s   0ms 100us", "496", "5.00", "1.500", "CC1", "SOP", "", "", "", "", "", "",
          "", "", "", "", "", "", "", "", "2", "", "", "[SYNC-1][SYNC-1][SYNC-1][SYNC-2]142012345678[EOP]",
          "87654321h(Bad)", "223", "1.70", "0.012", "0.04", "-0.003", badBits.c_str(), "64", "3.333", "41 02", "A.",
          "7.500"}},
        {"no preamble",
         test::NoPreamblePacket(),
         "11110010000000000000000000010000111000",
         {"9", "  0s   2ms 500us", "  5s   0ms 200us", "16", "", "", "CC2", "", "", "", "", "", "", "", "", "", "", "",
          "", "", "", "", "", "", "", "", "", "7", "", "", "", "", "10011 (5bits)", "0", "0.000(Bad)", "", "", ""}},
    };
}

TEST(ColumnText, EveryColumnOfRepresentativePackets)
{
    for (PacketCase& c : Cases()) {
        for (int column = 0; column < kColumnCount; ++column) {
            EXPECT_EQ(ColumnText(c.packet, column, false, kIdle), c.texts[column])
                << c.what << ", column " << column << " " << ColumnShortTitle(column);
            EXPECT_EQ(ColumnHasText(c.packet, column), c.conditions[size_t(column)] == '1')
                << c.what << ", column " << column;
        }
    }
}

TEST(ColumnText, OutsideTheColumnSet)
{
    CCCPacket p = test::SourceCapsPacket();
    for (int column : {-1, 38, 1000, -1000}) {
        EXPECT_EQ(ColumnText(p, column, false), "") << column;
        EXPECT_EQ(ColumnText(p, column, true), "") << column;
        EXPECT_FALSE(ColumnHasText(p, column)) << column;
        EXPECT_EQ(ColumnSortKey(p, column), -1) << column;
    }
}

TEST(ColumnText, ReversedCurrentFlipsOnlyTheCurrents)
{
    CCCPacket p = test::GoodCrcPacket();
    const std::vector<std::pair<int, const char*>> flipped = {
        {kColVbusCurrent, "-1.500"}, {kColCc1Current, "-0.012"}, {kColCc2Current, "0.003"}, {kColVbusWattage, "-7.500"}};
    for (int column = 0; column < kColumnCount; ++column) {
        const auto it = std::find_if(flipped.begin(), flipped.end(), [&](const auto& f) { return f.first == column; });
        const std::string expected = it != flipped.end() ? it->second : ColumnText(p, column, false, kIdle);
        EXPECT_EQ(ColumnText(p, column, true, kIdle), expected) << column;
    }
    // The keys never flip.
    EXPECT_EQ(ColumnSortKey(p, kColVbusCurrent), 1500);
    EXPECT_EQ(ColumnSortKey(p, kColVbusWattage), 7500000);
}

TEST(ColumnText, SupplyValues)
{
    struct Case {
        uint16_t vbusMv;
        int16_t vbusMa;
        uint16_t ccMv;
        int16_t ccMa;
        const char *vbusV, *vbusA, *watt, *ccV, *ccA;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "0.00", "0.000", "0.000", "0.00", "0.000"},
        {48000, 5000, 3300, 330, "48.00", "5.000", "240.000", "3.30", "0.330"},
        {65535, -32768, 65535, -32768, "65.54", "-32.768", "-2147.451", "65.54", "-32.768"},
        // Divided in single precision: 20.005f and 0.005f lie just below the
        // halfway point and round down.
        {20005, -1, 5, 1, "20.00", "-0.001", "-0.020", "0.00", "0.001"},
        {5125, 2999, 1234, -999, "5.12", "2.999", "15.370", "1.23", "-0.999"},
    };
    for (const Case& c : cases) {
        CCCPacket p = test::GoodCrcPacket();
        p.vbusMv = c.vbusMv;
        p.vbusMa = c.vbusMa;
        p.cc1Mv = p.cc2Mv = c.ccMv;
        p.cc1Ma = p.cc2Ma = c.ccMa;
        EXPECT_EQ(ColumnText(p, kColVbusVoltage, false), c.vbusV) << c.vbusMv;
        EXPECT_EQ(ColumnText(p, kColVbusCurrent, false), c.vbusA) << c.vbusMa;
        EXPECT_EQ(ColumnText(p, kColVbusWattage, false), c.watt) << c.vbusMv << " " << c.vbusMa;
        EXPECT_EQ(ColumnText(p, kColCc1Voltage, false), c.ccV) << c.ccMv;
        EXPECT_EQ(ColumnText(p, kColCc2Voltage, false), c.ccV) << c.ccMv;
        EXPECT_EQ(ColumnText(p, kColCc1Current, false), c.ccA) << c.ccMa;
        EXPECT_EQ(ColumnText(p, kColCc2Current, false), c.ccA) << c.ccMa;
        EXPECT_EQ(ColumnSortKey(p, kColVbusWattage), int64_t(c.vbusMa) * c.vbusMv);
    }
}

TEST(ColumnText, HeaderDependentCases)
{
    // Revision 2.0 with header bit 15 set: a data message, and no Extended column.
    CCCPacket rev20 = test::DataMessage(0x8041 | test::kHeaderRev20, {0x12345678});
    EXPECT_EQ(ColumnText(rev20, kColExtended, false), "");
    EXPECT_EQ(ColumnSortKey(rev20, kColExtended), -1);
    EXPECT_EQ(ColumnText(rev20, kColExtHeader, false), "");
    EXPECT_EQ(ColumnText(rev20, kColDataObjects, false), "[1]:12345678h ");
    EXPECT_EQ(ColumnText(rev20, kColMessageType, false), "Source_Capabilities");

    // Revision 3.0 without the extended bit shows Extended 0.
    CCCPacket rev30 = test::DataMessage(0x0081, {0x12345678});
    EXPECT_EQ(ColumnText(rev30, kColExtended, false), "0");
    EXPECT_EQ(ColumnSortKey(rev30, kColExtended), 0);
    EXPECT_EQ(ColumnText(rev30, kColRevision, false), "3.0");

    // The reserved revision is shown with its number.
    CCCPacket reserved = test::DataMessage(0x00C1, {0x12345678});
    EXPECT_EQ(ColumnText(reserved, kColRevision, false), "Rsv(3)");
    EXPECT_EQ(ColumnSortKey(reserved, kColRevision), 3);

    // A cable plug's SOP'' message.
    CCCPacket plug = test::DataMessage(0x018F, {0xFF008041}, kOsSopDoublePrime);
    EXPECT_EQ(ColumnText(plug, kColCablePlug, false), "Cable Plug");
    EXPECT_EQ(ColumnText(plug, kColPowerRole, false), "");
    EXPECT_EQ(ColumnText(plug, kColDataRole, false), "");
    EXPECT_EQ(ColumnText(plug, kColOrderedSet, false), "SOP''");
    EXPECT_EQ(ColumnSortKey(plug, kColCablePlug), 1);

    // SOP'_Debug decodes header and CRC but is an invalid ordered set.
    CCCPacket debug = test::DataMessage(0x0041, {}, kOsSopPrimeDebug);
    EXPECT_EQ(ColumnText(debug, kColOrderedSet, false), "Invalid");
    EXPECT_EQ(ColumnText(debug, kColMessageType, false), "GoodCRC");
    EXPECT_EQ(ColumnText(debug, kColHeader, false), "0041h");
    EXPECT_EQ(ColumnText(debug, kColCablePlug, false), "");
    EXPECT_EQ(ColumnText(debug, kColMessageBytesHex, false), "41 00");
    EXPECT_EQ(ColumnSortKey(debug, kColCablePlug), -1);

    // Revision 3.0 Ping is deprecated.
    CCCPacket ping = test::DataMessage(0x0085, {});
    EXPECT_EQ(ColumnText(ping, kColMessageType, false), "Ping (Deprecated)");

    // A chunked extended message carrying seven data objects of a 100-byte block.
    CCCPacket chunk = test::ExtendedMessage(1, 0x8000 | 100, std::vector<uint8_t>(26, 0xEE));
    std::string expected;
    for (int i = 0; i < 26; ++i)
        expected += i ? "-EE" : "EE";
    EXPECT_EQ(ColumnText(chunk, kColDataObjects, false), expected + "h");
    EXPECT_EQ(ColumnText(chunk, kColExtDataSize, false), "100");
    EXPECT_EQ(ColumnText(chunk, kColObjectCount, false), "7");

    // A request for the next chunk.
    CCCPacket request = test::ExtendedMessage(1, 0x8000 | 0x0400 | 0x0800, {0x00, 0x00});
    EXPECT_EQ(ColumnText(request, kColExtHeader, false), "8C00h");
    EXPECT_EQ(ColumnText(request, kColExtChunkNumber, false), "1");
    EXPECT_EQ(ColumnText(request, kColExtRequestChunk, false), "1");
    EXPECT_EQ(ColumnText(request, kColExtDataSize, false), "0");
    EXPECT_EQ(ColumnText(request, kColDataObjects, false), "");
    EXPECT_EQ(ColumnSortKey(request, kColExtChunkNumber), 1);
    EXPECT_EQ(ColumnSortKey(request, kColExtRequestChunk), 1);
    EXPECT_EQ(ColumnSortKey(request, kColExtHeader), 0x8C00);
}

TEST(ColumnText, NoHeaderAmongTheCountedBytes)
{
    // Four zero bytes pass the CRC check as the CRC of nothing; the header
    // columns then have no header to read and stay empty, like their keys.
    CCCPacket empty = test::Decoded(test::LineBits().Set(test::kLineSop).Bytes({0, 0, 0, 0}).Eop());
    ASSERT_TRUE(empty.crcGood);
    ASSERT_EQ(empty.msgByteCount, 0);
    for (int column : {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24}) {
        EXPECT_EQ(ColumnText(empty, column, false), "") << column;
        EXPECT_EQ(ColumnSortKey(empty, column), -1) << column;
    }
    EXPECT_EQ(ColumnText(empty, kColMessageSize, false), "0");
    EXPECT_EQ(ColumnSortKey(empty, kColMessageSize), 0);
    EXPECT_EQ(ColumnText(empty, kColCrc, false), "00000000h");
    EXPECT_EQ(ColumnText(empty, kColMessageBytesHex, false), "");

    // An extended header announced by a two-byte message is not there either.
    CCCPacket shortExt = test::ExtendedMessage(2, 0x8005, {1, 2, 3});
    shortExt.msgByteCount = 2;
    EXPECT_EQ(ColumnText(shortExt, kColExtended, false), "1");
    EXPECT_EQ(ColumnText(shortExt, kColMessageType, false), "Status");
    for (int column = kColExtHeader; column <= kColExtDataSize; ++column) {
        EXPECT_EQ(ColumnText(shortExt, column, false), "") << column;
        EXPECT_EQ(ColumnSortKey(shortExt, column), -1) << column;
    }
    EXPECT_EQ(ColumnText(shortExt, kColDataObjects, false), "");
}

TEST(ColumnText, AverageUnitInterval)
{
    struct Case {
        float ui;
        const char* text;
        int64_t key;
    };
    const Case cases[] = {{3.02f, "3.020(Bad)", 3020}, {3.70f, "3.700", 3700},  {3.03f, "3.030", 3030},
                          {3.333f, "3.333", 3333},     {3.71f, "3.710(Bad)", 3710}, {0.0f, "0.000(Bad)", 0},
                          {3.4567f, "3.457", 3456}, {-0.5f, "-0.500(Bad)", -500}};
    for (const Case& c : cases) {
        CCCPacket p = test::GoodCrcPacket();
        p.avgUiUs = c.ui;
        EXPECT_EQ(ColumnText(p, kColAverageUi, false), c.text) << c.ui;
        EXPECT_EQ(ColumnSortKey(p, kColAverageUi), c.key) << c.ui;
    }
    // Values no key can hold are limited rather than converted.
    CCCPacket p = test::GoodCrcPacket();
    p.avgUiUs = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ColumnText(p, kColAverageUi, false), "inf(Bad)");
    EXPECT_EQ(ColumnSortKey(p, kColAverageUi), std::numeric_limits<int64_t>::max());
    p.avgUiUs = -1e30f;
    EXPECT_EQ(ColumnSortKey(p, kColAverageUi), std::numeric_limits<int64_t>::min());
    p.avgUiUs = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ColumnSortKey(p, kColAverageUi), 0);
}

TEST(ColumnSortKey, Representatives)
{
    struct Case {
        const char* what;
        CCCPacket packet;
        std::vector<std::pair<int, int64_t>> keys;
    };
    const Case cases[] = {
        {"GoodCRC",
         test::GoodCrcPacket(),
         {{0, 3},        {1, kIdle}, {2, 1234567}, {3, 496},   {4, 5000}, {5, 1500},  {6, 1},    {7, 1},
          {8, 0},        {9, 0},     {10, -1},     {11, 1},    {12, 1},   {13, 1},    {14, 0},   {15, -1},
          {16, -1},      {17, -1},   {18, -1},     {19, -1},   {20, -1},  {21, -1},   {22, 2},   {23, 0x0241},
          {24, -1},      {25, -1},   {26, 0x46B50D97}, {27, 223}, {28, 1700}, {29, 12}, {30, 40}, {31, -3},
          {32, -1},      {33, 64},   {34, 3333},   {35, -1},   {36, -1},  {37, 7500000}}},
        {"Extended_Control",
         test::ExtendedControlPacket(),
         {{8, 0}, {9, 0}, {10, -1}, {11, 16}, {12, 3}, {13, 2}, {14, 1}, {15, 1}, {16, 0x8002}, {17, 1}, {18, 0},
          {19, 0}, {20, 2}, {22, 6}, {23, 0x9690}, {26, 0x92F3E598}}},
        {"Discover Identity on SOP'",
         test::DiscoverIdentityPacket(),
         {{7, 2}, {8, 0}, {9, 0}, {10, 0}, {11, 15}, {12, 2}, {15, 0}, {16, -1}, {23, 0x148F}}},
        {"Hard Reset",
         test::HardResetPacket(),
         {{7, 4}, {8, -1}, {11, -1}, {12, -1}, {22, -1}, {23, -1}, {33, 64}, {34, 3333}}},
        {"bad CRC",
         test::BadCrcPacket(),
         {{7, 1}, {8, -1}, {9, -1}, {11, -1}, {13, -1}, {14, -1}, {22, -1}, {23, -1}, {26, 0x87654321}}},
        {"no preamble", test::NoPreamblePacket(), {{7, 0}, {22, -1}, {33, -1}, {34, -1}, {27, 7}, {4, 0}, {37, 0}}},
    };
    for (const Case& c : cases) {
        CCCPacket p = c.packet;
        for (const auto& [column, key] : c.keys)
            EXPECT_EQ(ColumnSortKey(p, column, kIdle), key) << c.what << ", column " << column;
    }
}

TEST(ColumnSortKey, OrdersRowsAsTheirValues)
{
    // Three packets in store order; each key column orders them as its values do.
    CCCPacket a = test::HardResetPacket();       // index 7, 5 s
    CCCPacket b = test::GoodCrcPacket();         // index 3, 1.2 s
    CCCPacket c = test::ExtendedControlPacket(); // index 5, 1 h
    a.vbusMv = 20000;
    b.vbusMv = 5000;
    c.vbusMv = 9000;
    a.vbusMa = -100;
    b.vbusMa = 3000;
    c.vbusMa = 0;
    a.edgeCount = 10;
    b.edgeCount = 30;
    c.edgeCount = 20;
    std::vector<CCCPacket*> rows = {&a, &b, &c};
    auto order = [&](int column) {
        std::vector<CCCPacket*> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [&](CCCPacket* x, CCCPacket* y) {
            return ColumnSortKey(*x, column) < ColumnSortKey(*y, column);
        });
        std::string names;
        for (CCCPacket* p : sorted)
            names += p == &a ? 'a' : p == &b ? 'b' : 'c';
        return names;
    };
    EXPECT_EQ(order(kColNumber), "bca");
    EXPECT_EQ(order(kColTimestamp), "bac");
    EXPECT_EQ(order(kColVbusVoltage), "bca");
    EXPECT_EQ(order(kColVbusCurrent), "acb");  // signed
    EXPECT_EQ(order(kColVbusWattage), "acb");  // -2 W, 0 W, 15 W
    EXPECT_EQ(order(kColEdges), "acb");
    EXPECT_EQ(order(kColOrderedSet), "bca");  // SOP before Hard Reset
    EXPECT_EQ(order(kColMessageType), "abc"); // no value (-1), GoodCRC 1, Extended_Control 16
    EXPECT_EQ(order(kColCrc), "abc");         // 0, 46B50D97h, 92F3E598h: unsigned
    EXPECT_EQ(order(kColMessageSize), "abc");
}

TEST(FindColumnContaining, Cases)
{
    struct Case {
        const char* text;
        bool reversed;
        int column;
    };
    const Case cases[] = {
        {"source", false, kColPowerRole},       // lower case finds "Source"
        {"SOURCE_CAP", false, kColMessageType}, // "Source_Capabilities"
        {"sop", false, kColOrderedSet},
        {"2601912c", false, kColDataObjects},   // hidden by default, still found
        {"dual-role power", false, kColDescription},
        {"5.00", false, kColVbusVoltage},
        {"-1.500", false, -1},
        {"-1.500", true, kColVbusCurrent},
        {"ccc", false, -1},
        {"cc1", false, kColChannel},
        {"11A1H", false, kColHeader},
        {"(189BITS)", false, kColBmc},
        {"..,..&", false, kColMessageBytesAscii},
        {"4", false, kColNumber},
        {"", false, kColNumber},
        {"\xC3\xA9", false, -1},
    };
    for (const Case& c : cases) {
        CCCPacket p = test::SourceCapsPacket();
        EXPECT_EQ(FindColumnContaining(p, c.text, c.reversed, kIdle), c.column) << c.text << " " << c.reversed;
    }
    // The idle time counts like every other column.
    CCCPacket p = test::SourceCapsPacket();
    EXPECT_EQ(FindColumnContaining(p, "2ms 500us", false, kIdle), kColIdleTime);
    EXPECT_EQ(FindColumnContaining(p, "2ms 500us", false, 0), -1);
    // Only ASCII letters fold: a non-ASCII byte matches only itself.
    p.msgBytes[2] = 0xE9;
    EXPECT_EQ(FindColumnContaining(p, "\xE9", false), -1);  // the ASCII dump shows it as "."
}

TEST(CsvRow, Fields)
{
    CCCPacket p = test::GoodCrcPacket();
    EXPECT_EQ(CsvRow(p, true, false, kIdle, DefaultColumnInfo),
              ",\"3\",\"  1s 234ms 567us\",\"CC2\",\"SOP\",\"Sink\",\"UFP\",\"\",\"GoodCRC\",\"1\",\"\"");

    // All positions: the supply columns never come, even when shown.
    ColumnTable table = DefaultColumnInfo;
    table[kColVbusVoltage].shown = 1;
    table[kColCc1Current].shown = 1;
    const std::string all = CsvRow(p, false, false, kIdle, table);
    EXPECT_EQ(all.find("5.00"), std::string::npos);
    EXPECT_EQ(all.find("0.012"), std::string::npos);
    EXPECT_EQ(all.find("7.500"), std::string::npos);
    EXPECT_EQ(all.rfind(",\"3\",\"  0s   2ms 500us\",\"  1s 234ms 567us\",\"496\",\"CC2\",", 0), 0u);
    EXPECT_EQ(std::count(all.begin(), all.end(), '"'), 2 * 30);
    EXPECT_EQ(all.back(), '"');
    EXPECT_TRUE(all.ends_with("[EOP]\",\"41 02\""));
    EXPECT_EQ(CsvRow(p, true, true, kIdle, table), CsvRow(p, true, false, kIdle, table));

    // Quotes inside a text are written as they are.
    CCCPacket quoted = test::DataMessage(0x0041, {});
    quoted.msgBytes[1] = '"';
    ColumnTable ascii = DefaultColumnInfo;
    for (ColumnInfo& info : ascii)
        info.order = 99;
    ascii[kColMessageBytesAscii] = {1, 190, 0};
    ascii[kColHeader] = {1, 60, 1};
    EXPECT_EQ(CsvRow(quoted, true, false, 0, ascii), ",\"A\"\",\"2241h\"");

    // No columns, no fields.
    ColumnTable none = DefaultColumnInfo;
    for (ColumnInfo& info : none)
        info.shown = 0;
    EXPECT_EQ(CsvRow(p, true, false, kIdle, none), "");
    // The application's table is the default one.
    EXPECT_EQ(CsvRow(p, true, false, kIdle), CsvRow(p, true, false, kIdle, DefaultColumnInfo));
}

TEST(IdleTimeClock, GapsToThePreviousPacket)
{
    IdleTimeClock clock;
    CCCPacket first = test::GoodCrcPacket();  // 1234567 us, 496 us long
    CCCPacket second = test::SourceCapsPacket();  // 61002003 us
    EXPECT_EQ(clock.Next(first), 1234567);  // the first is measured from 0
    EXPECT_EQ(clock.Next(second), 61002003 - (1234567 + 496));
    // Overlapping packets give a negative idle time.
    CCCPacket early = first;
    EXPECT_EQ(clock.Next(early), 1234567 - (61002003 + 630));
    clock.Reset();
    EXPECT_EQ(clock.Next(second), 61002003);
}

}  // namespace
}  // namespace kovaro
