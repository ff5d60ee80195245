#include "views/packet_field_list_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pd/message_types.h"
#include "tests/pd/field_message_builder.h"
#include "views/packet_tree_model.h"

namespace kovaro {
namespace {

using namespace test;

using Rows = std::vector<FieldListRow>;

std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// The rows the field list shows when the tree has selected `code`.
Rows RowsFor(const CCCPacket& packet, uint32_t code)
{
    PacketFieldListModel list;
    list.Refill(&packet, code);
    return list.Rows();
}

// The header of a revision 3.0 Source_Capabilities with seven objects, from a source.
const Rows kSourceCapsHeaderRows = {
    {"0..4", "5", "Message Type", "01h (1)", "Source_Capabilities", "01 ", "."},
    {"5", "1", "Port Data Role", "0h (0)", "UFP", "00 ", "."},
    {"6..7", "2", "Specification Revision", "2h (2)", "Revision 3.0", "02 ", "."},
    {"8", "1", "Port Power Role", "1h (1)", "Source", "01 ", "."},
    {"9..11", "3", "MessageID", "0h (0)", "", "00 ", "."},
    {"12..14", "3", "Number of Data Objects", "7h (7)", "", "07 ", "."},
    {"15", "1", "Extended", "0h (0)", "Control or Data Message", "00 ", "."},
};

// A fixed 9 V / 3 A PDO as the second object: offsets absolute in the message.
const Rows kSecondFixedPdoRows = {
    {"48..57", "10", "Maximum Current in 10mA units", "12Ch (300)", "3000 [mA]", "2C 01 ", ",."},
    {"58..67", "10", "Voltage in 50mV units", "0B4h (180)", "9000 [mV]", "B4 00 ", ".."},
    {"68..69", "2", "Peak Current", "0h (0)", "", "00 ", "."},
    {"70", "1", "Reserved", "0h (0)", "", "00 ", "."},
    {"71", "1", "EPR Mode Capable", "0h (0)", "", "00 ", "."},
    {"72", "1", "Unchunked Extended Messages Supported", "0h (0)", "", "00 ", "."},
    {"73", "1", "Dual-Role Data", "0h (0)", "", "00 ", "."},
    {"74", "1", "USB Communications Capable", "0h (0)", "", "00 ", "."},
    {"75", "1", "Unconstrained Powered", "0h (0)", "", "00 ", "."},
    {"76", "1", "USB Suspend Supported", "0h (0)", "", "00 ", "."},
    {"77", "1", "Dual-Role Power", "0h (0)", "", "00 ", "."},
    {"78..79", "2", "Fixed supply", "0h (0)", "Fixed supply (Vmin=Vmax)", "00 ", "."},
};

CCCPacket SourceCaps30()
{
    return Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev30,
                                     {FixedPdo(5000, 3000), FixedPdo(9000, 3000), FixedPdo(15000, 3000),
                                      FixedPdo(20000, 5000), BatteryPdo(20000, 5000, 45000),
                                      VariablePdo(12000, 5000, 2000), Apdo(0, 0x190)}));
}

TEST(FieldListColumns, TitlesAndWidths)
{
    const char* const titles[] = {"Offset [bits]", "Length [bits]", "Field name", "Value", "Description", "HEX", "ASCII"};
    const int widths[] = {50, 50, 200, 200, 300, 100, 100};
    for (int i = 0; i < kFieldColumnCount; ++i) {
        EXPECT_EQ(kFieldListColumns[size_t(i)].title, titles[i]);
        EXPECT_EQ(kFieldListColumns[size_t(i)].width, widths[i]);
    }
}

// The tree selects the header, so the list starts with its rows.
TEST(PacketFieldListModel, SourceCapabilitiesStartsOnTheHeader)
{
    const CCCPacket packet = SourceCaps30();
    PacketTreeModel tree;
    PacketFieldListModel list;
    tree.SetSelectionListener([&](uint32_t code) { list.Refill(tree.Packet(), code); });
    tree.Update(&packet);
    EXPECT_EQ(list.Rows(), kSourceCapsHeaderRows);

    tree.Select(DataObjectCode(1));
    EXPECT_EQ(list.Rows(), kSecondFixedPdoRows);
    EXPECT_EQ(list.Range().first, 48);
    EXPECT_EQ(list.Range().count, 32);
}

// The packet node: the header fields, then each PDO table in place of the
// header table's 32-bit data object rows.
TEST(PacketFieldListModel, WholeSourceCapabilities)
{
    const CCCPacket packet = SourceCaps30();
    const Rows rows = RowsFor(packet, kSelectPacket);
    ASSERT_GT(rows.size(), kSourceCapsHeaderRows.size());
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 7), kSourceCapsHeaderRows);
    // Fixed PDOs have 12 rows, the battery, variable and PPS ones fewer.
    std::vector<std::string> names;
    for (const FieldListRow& row : rows)
        names.push_back(row[kFieldColumnName]);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Fixed supply"), 4);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Battery"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Variable Supply (non-Battery)"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Augmented Power Data Object (APDO)"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Data Object #1"), 0);
    EXPECT_EQ(Rows(rows.begin() + 7 + 12, rows.begin() + 7 + 24), kSecondFixedPdoRows);
    EXPECT_EQ(rows.back()[kFieldColumnOffset], "238..239");
    // Every bit from 0 to 239 is shown exactly once, in order.
    int32_t next = 0;
    for (const FieldListRow& row : rows) {
        const std::string& offset = row[kFieldColumnOffset];
        EXPECT_EQ(std::stoi(offset), next) << offset;
        next += std::stoi(row[kFieldColumnLength]);
    }
    EXPECT_EQ(next, 240);
}

TEST(PacketFieldListModel, RevisionTwoUsesItsOwnTables)
{
    const CCCPacket packet =
        Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev20, {FixedPdo(5000, 900, 1u << 25)}));
    const Rows rows = RowsFor(packet, kSelectPacket);
    const Rows expected = {
        {"0..3", "4", "Message Type", "1h (1)", "Source_Capabilities", "01 ", "."},
        {"4", "1", "Reserved", "0h (0)", "", "00 ", "."},
        {"5", "1", "Port Data Role", "0h (0)", "UFP", "00 ", "."},
        {"6..7", "2", "Specification Revision", "1h (1)", "Revision 2.0", "01 ", "."},
        {"8", "1", "Port Power Role", "1h (1)", "Source", "01 ", "."},
        {"9..11", "3", "MessageID", "0h (0)", "", "00 ", "."},
        {"12..14", "3", "Number of Data Objects", "1h (1)", "", "01 ", "."},
        {"15", "1", "Reserved", "0h (0)", "", "00 ", "."},
        {"16..25", "10", "Maximum Current in 10mA units", "05Ah (90)", "900 [mA]", "5A 00 ", "Z."},
        {"26..35", "10", "Voltage in 50mV units", "064h (100)", "5000 [mV]", "64 00 ", "d."},
        {"36..37", "2", "Peak Current", "0h (0)", "", "00 ", "."},
        {"38..40", "3", "Reserved", "0h (0)", "", "00 ", "."},
        {"41", "1", "Dual-Role Data", "1h (1)", "", "01 ", "."},
        {"42", "1", "USB Communications Capable", "0h (0)", "", "00 ", "."},
        {"43", "1", "Unconstrained Powered", "0h (0)", "", "00 ", "."},
        {"44", "1", "USB Suspend Supported", "0h (0)", "", "00 ", "."},
        {"45", "1", "Dual-Role Power", "0h (0)", "", "00 ", "."},
        {"46..47", "2", "Fixed supply", "0h (0)", "Fixed supply (Vmin=Vmax)", "00 ", "."},
    };
    EXPECT_EQ(rows, expected);
}

const Rows kRequestHeaderRows = {
    {"0..4", "5", "Message Type", "02h (2)", "Request", "02 ", "."},
    {"5", "1", "Port Data Role", "0h (0)", "UFP", "00 ", "."},
    {"6..7", "2", "Specification Revision", "2h (2)", "Revision 3.0", "02 ", "."},
    {"8", "1", "Port Power Role", "0h (0)", "Sink", "00 ", "."},
    {"9..11", "3", "MessageID", "0h (0)", "", "00 ", "."},
    {"12..14", "3", "Number of Data Objects", "1h (1)", "", "01 ", "."},
    {"15", "1", "Extended", "0h (0)", "Control or Data Message", "00 ", "."},
};

// Without the capabilities it answers, a Request shows its header table only,
// whose data object row stands for the RDO.
TEST(PacketFieldListModel, RequestWithoutLinkedCapabilities)
{
    const CCCPacket request = Decoded(kOsSop, DataBytes(kDataRequest, 0, kRev30, {Rdo(2, false, 0x12C)}));
    Rows expected = kRequestHeaderRows;
    expected.push_back({"16..47", "32", "Data Object #1", "2000012Ch (536871212)", "", "2C 01 00 20 ", ",.. "});
    EXPECT_EQ(RowsFor(request, kSelectPacket), expected);
    EXPECT_EQ(RowsFor(request, kSelectMessageHeader), kRequestHeaderRows);
}

TEST(PacketFieldListModel, RequestWithLinkedCapabilities)
{
    Capture capture;
    capture.Add(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev30, {FixedPdo(5000, 3000), FixedPdo(9000, 3000)}));
    const CCCPacket& request =
        capture.Add(kOsSop, DataBytes(kDataRequest, 0, kRev30, {Rdo(2, false, 200u << 10 | 150u)}));
    ASSERT_NE(request.requestedCaps, nullptr);
    const Rows rows = RowsFor(request, kSelectPacket);
    ASSERT_GT(rows.size(), kRequestHeaderRows.size());
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 7), kRequestHeaderRows);
    EXPECT_EQ(rows[7][kFieldColumnOffset], "16..25");
    EXPECT_EQ(rows.back()[kFieldColumnOffset], "44..47");
    EXPECT_EQ(rows.back()[kFieldColumnValue], "2h (2)");
    for (const FieldListRow& row : rows)
        EXPECT_NE(row[kFieldColumnName], "Data Object #1");
}

TEST(PacketFieldListModel, DataMessageWithoutTablesShowsDataObjectRows)
{
    const CCCPacket packet = Decoded(kOsSop, DataBytes(13, 0, kRev30, {0x12345678u, 0x80000000u}));
    const Rows rows = RowsFor(packet, kSelectPacket);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0][kFieldColumnDescription], "");  // type 13 has no data message name
    EXPECT_EQ(rows[7], (FieldListRow{"16..47", "32", "Data Object #1", "12345678h (305419896)", "", "78 56 34 12 ", "xV4."}));
    EXPECT_EQ(rows[8], (FieldListRow{"48..79", "32", "Data Object #2", "80000000h (-2147483648)", "", "00 00 00 80 ", "...."}));
}

TEST(PacketFieldListModel, ResetsAndNothingSelected)
{
    const CCCPacket hardReset = Decoded(kOsHardReset, {});
    // A Hard Reset has no header table: even its 16 header bits show nothing.
    for (uint32_t code : {kSelectNone, kSelectPacket, kSelectMessageHeader})
        EXPECT_TRUE(RowsFor(hardReset, code).empty()) << code;

    PacketFieldListModel list;
    list.Refill(nullptr, kSelectPacket);
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.Packet(), nullptr);

    // Nothing selected yet: the whole message.
    const CCCPacket control = Decoded(kOsSop, DataBytes(kCtrlPing, 0, kRev30, {}));
    const Rows rows = RowsFor(control, kSelectNone);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0][kFieldColumnDescription], "Ping (Depricated)");
    const CCCPacket control20 = Decoded(kOsSop, DataBytes(kCtrlPing, 0, kRev20, {}));
    EXPECT_EQ(RowsFor(control20, kSelectNone)[0][kFieldColumnDescription], "Ping");
}

// Extended message whose data is its own block: the header table's 2080-bit
// "Extended Data" field, in pieces of 128 bits as far as the range reaches.
TEST(PacketFieldListModel, ExtendedDataInPiecesOf128Bits)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < 40; ++i)
        data.push_back(uint8_t(0x30 + i));
    const CCCPacket copy = Capture().Add(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(40), data));
    ASSERT_TRUE(copy.extBuffer);
    ASSERT_EQ(copy.msgByteCount, 46);

    const Rows pieces = RowsFor(copy, kSelectExtendedData);
    const Rows expected = {
        {"32..159", "128", "Extended Data[0..15]", "33323130h - 37363534h - 3B3A3938h - 3F3E3D3Ch", "",
         "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F ", "0123456789:;<=>?"},
        {"160..287", "128", "Extended Data[16..31]", "43424140h - 47464544h - 4B4A4948h - 4F4E4D4Ch", "",
         "40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F ", "@ABCDEFGHIJKLMNO"},
        {"288..351", "64", "Extended Data[32..39]", "53525150h - 57565554h", "", "50 51 52 53 54 55 56 57 ",
         "PQRSTUVW"},
    };
    EXPECT_EQ(pieces, expected);
    // A line of the extended data selects the same range.
    EXPECT_EQ(RowsFor(copy, kSelectExtendedData + 16), expected);

    // The packet node reaches two bytes further (the padding of the last object).
    const Rows all = RowsFor(copy, kSelectPacket);
    ASSERT_EQ(all.size(), 7u + 4u + 3u);
    EXPECT_EQ(all[7], (FieldListRow{"16..24", "9", "Data Size", "028h (40)", "", "28 00 ", "(."}));
    EXPECT_EQ(all[8][kFieldColumnName], "Request Chunk");
    EXPECT_EQ(all[9][kFieldColumnName], "Chunk Number");
    EXPECT_EQ(all[10], (FieldListRow{"31", "1", "Chunked", "0h (0)", "", "00 ", "."}));
    EXPECT_EQ(all.back()[kFieldColumnOffset], "288..367");
    EXPECT_EQ(all.back()[kFieldColumnName], "Extended Data[32..41]");
    EXPECT_EQ(all.back()[kFieldColumnValue], "53525150h - 57565554h - 0000h (0)");
}

// The extended header table leaves its bit 9 out. The fields after that gap
// are still shown when the extended data has tables of its own.
TEST(PacketFieldListModel, ExtendedHeaderOfAChunkRequest)
{
    const CCCPacket packet =
        Decoded(kOsSop, ExtendedBytes(kExtEprSourceCapabilities, 0, ExtHeader(40, 1, true, true), {}));
    const Rows expected = {
        {"16..24", "9", "Data Size", "028h (40)", "", "28 00 ", "(."},
        {"26", "1", "Request Chunk", "1h (1)", "", "01 ", "."},
        {"27..30", "4", "Chunk Number", "1h (1)", "", "01 ", "."},
        {"31", "1", "Chunked", "1h (1)", "", "01 ", "."},
    };
    EXPECT_EQ(RowsFor(packet, kSelectExtendedHeader), expected);
}

// An extended message without a block: its data tables in the message, a long
// field cut to the bytes the message carries.
TEST(PacketFieldListModel, ManufacturerInfoInTheMessage)
{
    std::vector<uint8_t> data = {0x34, 0x12, 0x78, 0x56};
    for (uint8_t c : Text("Kovaro Labs PD"))
        data.push_back(c);
    const CCCPacket packet = Decoded(kOsSop, ExtendedBytes(kExtManufacturerInfo, 0, ExtHeader(18), data));
    const Rows rows = RowsFor(packet, kSelectExtendedData);
    const Rows expected = {
        {"32..47", "16", "VID", "1234h (4660)", "", "34 12 ", "4."},
        {"48..63", "16", "PID", "5678h (22136)", "", "78 56 ", "xV"},
        {"64..175", "112", "Manufacturer String[0..13]", "61766F4Bh - 4C206F72h - 20736261h - 4450h (17488)", "",
         "4B 6F 76 61 72 6F 20 4C 61 62 73 20 50 44 ", "Kovaro Labs PD"},
    };
    EXPECT_EQ(rows, expected);
}

// Chunks of 26 data bytes (seven data objects), the last one shorter.
std::vector<CCCPacket*> AddChunked(Capture& capture, unsigned type, const std::vector<uint8_t>& data)
{
    std::vector<CCCPacket*> chunks;
    const unsigned size = unsigned(data.size());
    for (unsigned offset = 0, chunk = 0; offset < size; offset += 26, ++chunk) {
        const std::vector<uint8_t> part(data.begin() + offset, data.begin() + std::min(size, offset + 26));
        chunks.push_back(&capture.Add(kOsSop, ExtendedBytes(type, 0, ExtHeader(size, chunk, true), part)));
    }
    return chunks;
}

// In block mode a Security_Response places its header table at bit 0 and the
// response table at bit 16.
TEST(PacketFieldListModel, ChunkedSecurityResponseBlock)
{
    std::vector<uint8_t> data = {0x01, 0x02, 0x41, 0x42};
    for (int i = 0; i < 40; ++i)
        data.push_back(uint8_t(0x30 + i));
    Capture capture;
    const std::vector<CCCPacket*> chunks = AddChunked(capture, kExtSecurityResponse, data);
    ASSERT_EQ(chunks.size(), 2u);
    const Rows expected = {
        {"0..7", "8", "ProtocolVersion", "01h (1)", "USB Type-C Authentication  Protocol Version 1.0", "01 ", "."},
        {"8..15", "8", "MessageType", "02h (2)", "CERTIFICATE", "02 ", "."},
        {"16..23", "8", "Param1", "41h (65)", "", "41 ", "A"},
        {"24..31", "8", "Param2", "42h (66)", "", "42 ", "B"},
        {"32..159", "128", "CertChain[0..15]", "33323130h - 37363534h - 3B3A3938h - 3F3E3D3Ch", "",
         "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F ", "0123456789:;<=>?"},
        {"160..287", "128", "CertChain[16..31]", "43424140h - 47464544h - 4B4A4948h - 4F4E4D4Ch", "",
         "40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F ", "@ABCDEFGHIJKLMNO"},
        {"288..351", "64", "CertChain[32..39]", "53525150h - 57565554h", "", "50 51 52 53 54 55 56 57 ", "PQRSTUVW"},
    };
    for (const CCCPacket* chunk : chunks) {
        PacketFieldListModel list;
        list.Refill(chunk, kSelectBlock);
        EXPECT_TRUE(list.Range().blockMode);
        EXPECT_EQ(list.Rows(), expected);
        EXPECT_EQ(RowsFor(*chunk, kSelectBlock + 0x10), expected);
    }
}

TEST(PacketFieldListModel, EprSourceCapabilitiesBlockDataObject)
{
    std::vector<uint8_t> data;
    for (uint32_t pdo : {FixedPdo(5000, 3000), FixedPdo(9000, 3000), FixedPdo(15000, 3000), FixedPdo(20000, 5000),
                         Apdo(0), FixedPdo(28000, 5000), Apdo(1)})
        WriteLe32(data, pdo);
    Capture capture;
    const std::vector<CCCPacket*> chunks = AddChunked(capture, kExtEprSourceCapabilities, data);
    ASSERT_EQ(chunks.size(), 2u);
    Rows expected = kSecondFixedPdoRows;
    for (FieldListRow& row : expected) {
        // The same PDO at 32 in the block instead of 48 in a message.
        const std::string offset = row[kFieldColumnOffset];
        const auto dots = offset.find("..");
        const int first = std::stoi(offset) - 16;
        row[kFieldColumnOffset] = dots == std::string::npos
                                      ? std::to_string(first)
                                      : std::to_string(first) + ".." + std::to_string(std::stoi(offset.substr(dots + 2)) - 16);
    }
    EXPECT_EQ(RowsFor(*chunks[1], BlockDataObjectCode(1)), expected);
    // The whole block: seven PDOs, nothing of the six segments beyond it.
    const Rows all = RowsFor(*chunks[0], kSelectBlock);
    EXPECT_EQ(all.back()[kFieldColumnOffset], "222..223");
}

// Every value of a missing block reads as FFFFFFFFh.
TEST(PacketFieldListModel, MissingBlockReadsAllOnes)
{
    CCCPacket packet = Decoded(kOsSop, ExtendedBytes(kExtVendorDefinedExtended, 0, ExtHeader(4), {1, 2, 3, 4}));
    ASSERT_FALSE(packet.extBuffer);
    packet.extTotalSize = 4;
    const Rows expected = {
        {"0..14", "15", "Available for Vendor Use", "FFFFFFFFh (-1)", "", "FFFFFFFF FFFFFFFF ", ".."},
        {"15", "1", "VDM Type", "FFFFFFFFh (-1)", "", "FFFFFFFF ", "."},
        {"16..31", "16", "Vendor ID (VID)", "FFFFFFFFh (-1)", "", "FFFFFFFF FFFFFFFF ", ".."},
    };
    EXPECT_EQ(RowsFor(packet, kSelectBlock), expected);
    EXPECT_EQ(RowsFor(packet, BlockDataObjectCode(0)), expected);
}

struct RangeCase {
    uint32_t code;
    bool blockMode;
    int32_t first;
    int32_t count;
};

TEST(RangeForSelection, BySelectionCode)
{
    // 20 bytes of extended data announced as 30: the message holds 22 after the header.
    CCCPacket packet = Decoded(kOsSop, ExtendedBytes(kExtManufacturerInfo, 0, ExtHeader(30), std::vector<uint8_t>(22)));
    packet.extTotalSize = 60;
    ASSERT_EQ(packet.msgByteCount, 26);
    const RangeCase cases[] = {
        {kSelectNone, false, 0, 208},
        {kSelectPacket, false, 0, 208},
        {kSelectMessageHeader, false, 0, 16},
        {kSelectExtendedHeader, false, 16, 16},
        {kSelectExtendedData, false, 32, 176},
        {kSelectExtendedData + 0x10, false, 32, 176},
        {DataObjectCode(0), false, 16, 32},
        {DataObjectCode(6), false, 208, 32},
        {kSelectBlock, true, 0, 480},
        {kSelectBlock + 0x20, true, 0, 480},
        {BlockDataObjectCode(0), true, 0, 32},
        {BlockDataObjectCode(14), true, 448, 32},
        {0x40000000u, false, 0, 0},
        {kSelectMessageHeader + 1, false, 0, 0},
        {DataObjectCode(1) + 5, false, 0, 0},
    };
    for (const RangeCase& c : cases) {
        const FieldListRange range = RangeForSelection(packet, c.code);
        EXPECT_EQ(range.blockMode, c.blockMode) << std::hex << c.code;
        EXPECT_EQ(range.first, c.first) << std::hex << c.code;
        EXPECT_EQ(range.count, c.count) << std::hex << c.code;
    }
    // Data Size smaller than what the message carries.
    packet.msgBytes[2] = 10;
    EXPECT_EQ(RangeForSelection(packet, kSelectExtendedData).count, 80);
    // Too short for any extended data.
    packet.msgByteCount = 3;
    EXPECT_LT(RangeForSelection(packet, kSelectExtendedData).count, 1);
}

// Any header bits, any code: rows come only from the counted bytes, the block
// or all ones, and a refill never fails.
TEST(PacketFieldListModel, BadInputIsSafe)
{
    const uint32_t codes[] = {kSelectNone, kSelectPacket, kSelectMessageHeader, kSelectExtendedHeader,
                              kSelectExtendedData, kSelectBlock, DataObjectCode(6), DataObjectCode(255),
                              BlockDataObjectCode(255), 0xFFFFFFFFu};
    PacketFieldListModel list;
    for (uint32_t os : {kOsSop, kOsSopPrime, kOsSopDoublePrime, kOsSopDoublePrimeDebug, kOsCableReset}) {
        for (uint32_t header = 0; header <= 0xFFFF; header += 131) {
            CCCPacket packet = HeaderPacket(os, uint16_t(header));
            packet.msgByteCount = int32_t(header % 300) - 10;
            for (size_t i = 2; i < packet.msgBytes.size(); ++i)
                packet.msgBytes[i] = uint8_t(header * 7 + i * 13);
            if (header % 2) {
                packet.extBuffer = SharedBytes::Make(std::vector<uint8_t>(size_t(header % 11)));
                packet.extTotalSize = header * 977;
            }
            for (uint32_t code : codes) {
                list.Refill(&packet, code);
                for (const FieldListRow& row : list.Rows())
                    ASSERT_FALSE(row[kFieldColumnOffset].empty());
            }
        }
    }
}

}  // namespace
}  // namespace kovaro
