#include "views/packet_tree_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pd/message_types.h"
#include "tests/pd/field_message_builder.h"

namespace kovaro {
namespace {

using namespace test;

// One line per node: depth, code, text, "+" when expanded.
std::vector<std::string> Lines(const std::vector<PacketTreeNode>& nodes, int depth = 0)
{
    std::vector<std::string> lines;
    for (const PacketTreeNode& node : nodes) {
        char code[16];
        std::snprintf(code, sizeof code, "%08X", unsigned(node.code));
        lines.push_back(std::string(size_t(2 * depth), ' ') + code + " " + node.text + (node.expanded ? " +" : ""));
        for (const std::string& line : Lines(node.children, depth + 1))
            lines.push_back(line);
    }
    return lines;
}

std::vector<uint8_t> Counting(int count, uint8_t first = 0)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(uint8_t(first + i));
    return bytes;
}

TEST(PacketTreeModel, NoPacket)
{
    PacketTreeModel tree;
    int notified = 0;
    tree.SetSelectionListener([&](uint32_t code) {
        ++notified;
        EXPECT_EQ(code, kSelectNone);
    });
    EXPECT_FALSE(tree.Update(nullptr));
    tree.Rebuild(nullptr);
    EXPECT_TRUE(tree.Nodes().empty());
    EXPECT_EQ(tree.SelectionCode(), kSelectNone);
    EXPECT_EQ(notified, 1);
}

struct TreeCase {
    const char* name;
    std::function<CCCPacket()> make;
    std::vector<std::string> expected;
    uint32_t selected;
};

TEST(PacketTreeModel, NodesByMessage)
{
    const TreeCase cases[] = {
        {"hard reset",
         [] {
             CCCPacket p = Decoded(kOsHardReset, {});
             p.index = 12;
             return p;
         },
         {"01000000 Packet #12"}, kSelectNone},
        {"control message",
         [] {
             CCCPacket p = Decoded(kOsSop, DataBytes(kCtrlAccept, kSource, kRev30, {}));
             p.index = 3;
             return p;
         },
         {"01000000 Packet #3 +", "  02000000 Message Header=0183h"}, kSelectMessageHeader},
        {"source capabilities",
         [] { return Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev20, {0x0001912C, 0x0002D12C})); },
         {"01000000 Packet #-1 +", "  02000000 Message Header=2141h", "  04000000 Data Object [1] = 0001912Ch",
          "  04010000 Data Object [2] = 0002D12Ch"},
         kSelectMessageHeader},
        // In a revision 2.0 header bit 15 means nothing: the objects are listed.
        {"revision 2.0 with bit 15",
         [] { return Decoded(kOsSop, DataBytes(kDataSourceCapabilities, uint16_t(kSource | kHeaderExtended), kRev20, {0x0001912C})); },
         {"01000000 Packet #-1 +", "  02000000 Message Header=9141h", "  04000000 Data Object [1] = 0001912Ch"},
         kSelectMessageHeader},
        {"cable message",
         [] { return Decoded(kOsSopPrime, DataBytes(kDataVendorDefined, kPlug, kRev30, {0xFF008041u})); },
         {"01000000 Packet #-1 +", "  02000000 Message Header=118Fh", "  04000000 Data Object [1] = FF008041h"},
         kSelectMessageHeader},
        // The debug ordered sets carry a message but get no nodes.
        {"SOP'_Debug",
         [] { return Decoded(kOsSopPrimeDebug, DataBytes(kDataVendorDefined, 0, kRev30, {1})); },
         {"01000000 Packet #-1"}, kSelectNone},
        {"extended data size 0",
         [] { return Decoded(kOsSop, ExtendedBytes(kExtStatus, 0, ExtHeader(0), {})); },
         {"01000000 Packet #-1 +", "  02000000 Message Header=9082h", "  08000000 Extended Message Header=0000h"},
         kSelectMessageHeader},
        // 20 bytes: a line of 16 and a line of 4.
        {"extended data of 20 bytes, untracked",
         [] { return Decoded(kOsSop, ExtendedBytes(kExtManufacturerInfo, 0, ExtHeader(20), Counting(20))); },
         {"01000000 Packet #-1 +", "  02000000 Message Header=E087h", "  08000000 Extended Message Header=0014h",
          "  10000000 Extended Data (20bytes) +", "    10000000 +000h : 000102030405060708090A0B0C0D0E0Fh",
          "    10000010 +010h : 10111213h"},
         kSelectMessageHeader},
        {"unchunked message with its own block",
         [] {
             return Capture().Add(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(6), Counting(6, 0xA0)));
         },
         {"01000000 Packet #0 +", "  02000000 Message Header=A089h", "  08000000 Extended Message Header=0006h",
          "  10000000 Extended Data (6bytes) +", "    10000000 +000h : A0A1A2A3A4A5h",
          "20000000 Total Extended Data Block (6bytes) +", "  20000000 +000h : A0A1A2A3A4A5h"},
         kSelectMessageHeader},
        // A chunk request carries no data bytes.
        {"chunk request",
         [] { return Decoded(kOsSop, ExtendedBytes(kExtEprSourceCapabilities, 0, ExtHeader(40, 1, true, true), {})); },
         {"01000000 Packet #-1 +", "  02000000 Message Header=9091h", "  08000000 Extended Message Header=8C28h",
          "  10000000 Extended Data (2bytes) +", "    10000000 +000h : 0000h"},
         kSelectMessageHeader},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CCCPacket packet = c.make();
        PacketTreeModel tree;
        std::vector<uint32_t> notified;
        tree.SetSelectionListener([&](uint32_t code) { notified.push_back(code); });
        EXPECT_TRUE(tree.Update(&packet));
        EXPECT_EQ(Lines(tree.Nodes()), c.expected);
        EXPECT_EQ(tree.SelectionCode(), c.selected);
        EXPECT_EQ(notified, std::vector<uint32_t>{c.selected});
        EXPECT_EQ(tree.Packet(), &packet);
        EXPECT_EQ(tree.VisibleCode(), c.selected);
    }
}

// Extended data shown is the smaller of the Data Size and what the packet
// carries after the extended header.
TEST(PacketTreeModel, ExtendedDataLimitedByCountedBytes)
{
    CCCPacket packet = Decoded(kOsSop, ExtendedBytes(kExtManufacturerInfo, 0, ExtHeader(20), Counting(20)));
    const struct {
        int32_t count;
        const char* text;
        size_t lines;
    } cases[] = {{24, "Extended Data (20bytes)", 2}, {10, "Extended Data (6bytes)", 1}, {4, "Extended Data (0bytes)", 0},
                 {3, "Extended Data (0bytes)", 0},   {-7, "Extended Data (0bytes)", 0}, {9999, "Extended Data (20bytes)", 2}};
    for (const auto& c : cases) {
        packet.msgByteCount = c.count;
        PacketTreeModel tree;
        tree.Rebuild(&packet);
        const PacketTreeNode* data = tree.FindNode(kSelectExtendedData);
        ASSERT_NE(data, nullptr) << c.count;
        EXPECT_EQ(data->text, c.text) << c.count;
        EXPECT_EQ(data->children.size(), c.lines) << c.count;
    }
}

// Three chunks of 26, 26 and 8 bytes: each shows its own extended header and
// data, and every one shows the shared block with one node per PDO.
TEST(PacketTreeModel, ChunkedEprSourceCapabilities)
{
    Capture capture;
    std::vector<uint8_t> data;
    for (int k = 0; k < 15; ++k)
        WriteLe32(data, FixedPdo(5000 + 1000 * unsigned(k), 3000));
    std::vector<CCCPacket*> chunks;
    for (unsigned offset = 0, chunk = 0; offset < data.size(); offset += 26, ++chunk) {
        const std::vector<uint8_t> part(data.begin() + offset, data.begin() + std::min<size_t>(data.size(), offset + 26));
        chunks.push_back(&capture.Add(kOsSop, ExtendedBytes(kExtEprSourceCapabilities, kSource,
                                                            ExtHeader(60, chunk, true), part)));
    }
    ASSERT_EQ(chunks.size(), 3u);
    const char* const extHeaders[] = {"Extended Message Header=803Ch", "Extended Message Header=883Ch",
                                      "Extended Message Header=903Ch"};
    const char* const dataTexts[] = {"Extended Data (26bytes)", "Extended Data (26bytes)", "Extended Data (10bytes)"};
    for (size_t i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE(i);
        PacketTreeModel tree;
        tree.Rebuild(chunks[i]);
        ASSERT_EQ(tree.Nodes().size(), 2u);
        EXPECT_EQ(tree.FindNode(kSelectExtendedHeader)->text, extHeaders[i]);
        EXPECT_EQ(tree.FindNode(kSelectExtendedData)->text, dataTexts[i]);
        const PacketTreeNode& block = tree.Nodes()[1];
        EXPECT_EQ(block.text, "Total Extended Data Block (60bytes)");
        EXPECT_EQ(block.code, kSelectBlock);
        EXPECT_TRUE(block.expanded);
        ASSERT_EQ(block.children.size(), 15u);
        EXPECT_EQ(block.children[0].text, "Data Object [1] = 0001912Ch");
        EXPECT_EQ(block.children[0].code, 0x24000000u);
        EXPECT_EQ(block.children[14].text, "Data Object [15] = 0005F12Ch");
        EXPECT_EQ(block.children[14].code, 0x240E0000u);
    }
}

TEST(PacketTreeModel, SamePacketKeepsTheTree)
{
    const CCCPacket first = Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev30, {1, 2}));
    const CCCPacket second = Decoded(kOsSop, DataBytes(kCtrlAccept, 0, kRev30, {}));
    PacketTreeModel tree;
    std::vector<uint32_t> notified;
    tree.SetSelectionListener([&](uint32_t code) { notified.push_back(code); });
    EXPECT_TRUE(tree.Update(&first));
    EXPECT_TRUE(tree.Select(DataObjectCode(1)));
    EXPECT_FALSE(tree.Update(&first));
    EXPECT_EQ(tree.SelectionCode(), DataObjectCode(1));
    EXPECT_FALSE(tree.Select(DataObjectCode(2)));  // no third object
    EXPECT_FALSE(tree.Select(0x12345678u));
    EXPECT_EQ(tree.SelectionCode(), DataObjectCode(1));
    EXPECT_TRUE(tree.Update(&second));
    EXPECT_EQ(tree.SelectionCode(), kSelectMessageHeader);
    EXPECT_TRUE(tree.Update(nullptr));
    EXPECT_TRUE(tree.Nodes().empty());
    EXPECT_EQ(notified, (std::vector<uint32_t>{kSelectMessageHeader, DataObjectCode(1), kSelectMessageHeader, kSelectNone}));
}

// A block shorter than announced shows only what it holds.
TEST(PacketTreeModel, ShortBlockIsNotReadPastItsEnd)
{
    CCCPacket packet = Decoded(kOsSop, ExtendedBytes(kExtEprSourceCapabilities, 0, ExtHeader(40, 0, true), Counting(26)));
    packet.extBuffer = SharedBytes::Make(Counting(9));
    packet.extTotalSize = 40;
    PacketTreeModel tree;
    tree.Rebuild(&packet);
    ASSERT_EQ(tree.Nodes().size(), 2u);
    EXPECT_EQ(tree.Nodes()[1].text, "Total Extended Data Block (40bytes)");
    EXPECT_EQ(tree.Nodes()[1].children.size(), 2u);

    packet.msgBytes[0] = uint8_t(kExtManufacturerInfo | 0x80);
    tree.Rebuild(&packet);
    ASSERT_EQ(tree.Nodes()[1].children.size(), 1u);
    EXPECT_EQ(tree.Nodes()[1].children[0].text, "+000h : 000102030405060708h");
}

}  // namespace
}  // namespace kovaro
