#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "capture/info_block.h"

namespace kovaro {
namespace {

struct Seen {
    uint8_t type;
    size_t offset;  // of the type byte
    size_t length;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "{type " << int(s.type) << " @" << s.offset << " len " << s.length << "}";
}

std::vector<Seen> Parse(const InfoBlock& block)
{
    std::vector<Seen> seen;
    ForEachInfoEntry(block, [&](const InfoEntry& e) {
        seen.push_back({e.type, size_t(e.value.data() - block.data()) - 2, e.value.size()});
    });
    return seen;
}

// A tagged block whose bytes from `offset` on are `bytes`, the rest 0.
InfoBlock BlockWith(std::vector<std::pair<size_t, std::vector<uint8_t>>> pieces)
{
    InfoBlock block = PlaceholderHeaderBlock();
    for (const auto& [offset, bytes] : pieces)
        std::copy(bytes.begin(), bytes.end(), block.begin() + std::ptrdiff_t(offset));
    return block;
}

std::vector<uint8_t> Bytes(const InfoBlock& block, size_t from, size_t to)
{
    return std::vector<uint8_t>(block.begin() + std::ptrdiff_t(from), block.begin() + std::ptrdiff_t(to));
}

TEST(InfoEntries, BoundsAndEndOfList)
{
    struct Case {
        const char* name;
        InfoBlock block;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"first entry runs past byte 63", BlockWith({{2, {17, 61}}}), {}},
        {"first entry ends exactly at 64", BlockWith({{2, {17, 60}}, {63, {255}}}), {{17, 2, 60}}},
        {"end byte first", BlockWith({{2, {255, 8}}}), {}},
        {"end byte ends the list", BlockWith({{2, {16, 0, 255, 0, 16, 0}}}), {{16, 2, 0}}},
        {"lying length after good entries",
         BlockWith({{2, {5, 8, 1, 2, 3, 4, 5, 6, 7, 8}}, {12, {16, 0, 17, 200}}}),
         {{5, 2, 8}, {16, 12, 0}}},
        {"entry at 62 with no value is taken", BlockWith({{2, {0, 58}}, {62, {16, 0}}}),
         {{0, 2, 58}, {16, 62, 0}}},
        {"next offset 63 stops even without an end byte", BlockWith({{2, {0, 59}}, {63, {16}}}),
         {{0, 2, 59}}},
        {"unknown types are passed on", BlockWith({{2, {99, 1, 7, 17, 8}}, {15, {255}}}),
         {{99, 2, 1}, {17, 5, 8}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.block), c.expected) << c.name;
}

TEST(InfoEntries, PlaceholderIsThirtyOneEmptyEntriesOfTypeZero)
{
    const std::vector<Seen> seen = Parse(PlaceholderHeaderBlock());
    ASSERT_EQ(seen.size(), 31u);
    EXPECT_EQ(seen.front(), (Seen{0, 2, 0}));
    EXPECT_EQ(seen.back(), (Seen{0, 62, 0}));
}

TEST(InfoEntries, RandomBytesStayInsideTheBlock)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        InfoBlock block;
        for (uint8_t& b : block)
            b = uint8_t(byte(random));
        // Small lengths make long lists; the first half of the rounds favours them.
        if (round % 2 == 0)
            for (size_t i = 3; i < block.size(); i += 2)
                block[i] &= 0x07;
        size_t count = 0;
        size_t end = kInfoFirstEntryOffset;
        ForEachInfoEntry(block, [&](const InfoEntry& e) {
            const size_t at = size_t(e.value.data() - block.data());
            ASSERT_EQ(at, end + 2);
            ASSERT_LE(at + e.value.size(), block.size());
            ASSERT_NE(e.type, kInfoEnd);
            end = at + e.value.size();
            ++count;
        });
        ASSERT_LE(count, 31u);
    }
}

TEST(InfoValues, HalvesLowFirstSignedAndShortValues)
{
    const InfoBlock block = BlockWith({{2, {17, 8, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
                                       {12, {5, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                                       {22, {32, 4, 0x40, 0x42, 0x0F, 0x00}},
                                       {28, {33, 4, 0xC0, 0xBD, 0xF0, 0xFF}},
                                       {34, {17, 4, 1, 2, 3, 4}},
                                       {40, {2, 2, 0x03, 0x01}},
                                       {44, {2, 1, 0x03}}});
    std::vector<InfoEntry> entries;
    ForEachInfoEntry(block, [&](const InfoEntry& e) { entries.push_back(e); });
    ASSERT_GE(entries.size(), 7u);
    EXPECT_EQ(InfoValueU64(entries[0]), 0x0807060504030201u);
    EXPECT_EQ(InfoValueI64(entries[1]), -1);
    EXPECT_EQ(InfoValueI32(entries[2]), 1000000);
    EXPECT_EQ(InfoValueI32(entries[3]), -1000000);
    EXPECT_EQ(InfoValueU64(entries[4]), std::nullopt);
    EXPECT_EQ(InfoValueI32(entries[4]), 0x04030201);
    EXPECT_EQ(InfoValueU16(entries[5]), 0x0103);
    EXPECT_EQ(InfoValueU16(entries[6]), std::nullopt);
}

TEST(InfoValues, CalibrationTypes)
{
    EXPECT_EQ(CalIndexOfInfoType(31), std::nullopt);
    EXPECT_EQ(CalIndexOfInfoType(32), kCalVbusMv);
    EXPECT_EQ(CalIndexOfInfoType(35), kCalVbusMa);
    EXPECT_EQ(CalIndexOfInfoType(37), kCalCc2Ma);
    EXPECT_EQ(CalIndexOfInfoType(38), std::nullopt);
}

TEST(InfoBlocks, PlaceholderHeader)
{
    InfoBlock expected{};
    expected[0] = 0xF0;
    expected[1] = 0xFF;
    EXPECT_EQ(PlaceholderHeaderBlock(), expected);
    EXPECT_TRUE(IsInfoBlock(expected));
    expected[1] = 0xDF;
    EXPECT_FALSE(IsInfoBlock(expected));
}

TEST(InfoBlocks, ExactHeader)
{
    const SerialBytes serial = {'K', 'V', '0', '0', '1', '2', '3', '4', '5', '6', '7', '8'};
    const InfoBlock block = HeaderBlock(0x0103, serial, 0x1122334455667788u);
    const std::vector<uint8_t> expected = {
        0xF0, 0xFF, 0x01, 0x02, 0x07, 0x01, 0x02, 0x02, 0x03, 0x01, 0x03, 0x0C,
        'K',  'V',  '0',  '0',  '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',
        0x04, 0x08, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0xFF};
    EXPECT_EQ(Bytes(block, 0, 35), expected);
    EXPECT_EQ(Bytes(block, 35, 64), std::vector<uint8_t>(29, 0));
}

TEST(InfoBlocks, ExactCalibration)
{
    const CalRatios ratios = {1000000, 999999, 1000001, -5, 0x7FFFFFFF, 1};
    const InfoBlock block = CalibrationBlock(ratios);
    const std::vector<uint8_t> expected = {
        0xF0, 0xFF,                                //
        32, 4, 0x40, 0x42, 0x0F, 0x00,             //
        33, 4, 0x3F, 0x42, 0x0F, 0x00,             //
        34, 4, 0x41, 0x42, 0x0F, 0x00,             //
        35, 4, 0xFB, 0xFF, 0xFF, 0xFF,             //
        36, 4, 0xFF, 0xFF, 0xFF, 0x7F,             //
        37, 4, 0x01, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(Bytes(block, 0, 39), expected);
    EXPECT_EQ(Bytes(block, 39, 64), std::vector<uint8_t>(25, 0));
}

TEST(TrailerMarks, BWinsOverAWinsOverList)
{
    EXPECT_EQ(TrailerMarkKindOf(true, true, true), TrailerMarkKind::kMarkerB);
    EXPECT_EQ(TrailerMarkKindOf(false, true, true), TrailerMarkKind::kMarkerA);
    EXPECT_EQ(TrailerMarkKindOf(false, false, true), TrailerMarkKind::kList);
    EXPECT_EQ(TrailerMarkKindOf(false, false, false), std::nullopt);
}

std::vector<uint8_t> Entry8(uint8_t type, uint64_t value)
{
    std::vector<uint8_t> bytes = {type, 8};
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

TEST(TrailerBlocks, SixMarksWithGraphSplitAfterTheFifth)
{
    const TrailerMark marks[] = {
        {TrailerMarkKind::kList, 100},    {TrailerMarkKind::kMarkerA, 200},
        {TrailerMarkKind::kList, 300},    {TrailerMarkKind::kMarkerB, 400},
        {TrailerMarkKind::kList, 500},    {TrailerMarkKind::kList, 600},
    };
    const std::vector<InfoBlock> blocks = TrailerBlocks(-1000, marks, GraphMarkers{5000, 7000});
    ASSERT_EQ(blocks.size(), 2u);

    InfoBlock first = PlaceholderHeaderBlock();
    std::vector<std::vector<uint8_t>> firstEntries = {
        Entry8(5, uint64_t(-1000)), {16, 0}, Entry8(17, 100), Entry8(18, 200),
        Entry8(17, 300), Entry8(19, 400), Entry8(17, 500)};
    size_t pos = 2;
    for (const auto& e : firstEntries) {
        std::copy(e.begin(), e.end(), first.begin() + std::ptrdiff_t(pos));
        pos += e.size();
    }
    ASSERT_EQ(pos, 64u);  // the fifth marker sits at 54 and fills the block: no end byte
    EXPECT_EQ(blocks[0], first);

    const InfoBlock second = BlockWith(
        {{2, Entry8(17, 600)}, {12, Entry8(24, 4000)}, {22, Entry8(25, 6000)}, {32, {255}}});
    EXPECT_EQ(blocks[1], second);
}

TEST(TrailerBlocks, LayoutsByMarkCount)
{
    struct Case {
        int marks;
        bool graph;
        size_t blocks;
        size_t endByteOfLast;  // 64: the last block is full and has none
    };
    const Case cases[] = {
        {0, false, 1, 14}, {0, true, 1, 34}, {4, false, 1, 54}, {5, false, 1, 64},
        {5, true, 2, 22},  {6, true, 2, 32}, {9, true, 2, 62},  {10, true, 3, 12},
        {10, false, 2, 52}, {11, false, 2, 62}, {16, false, 3, 52},
    };
    for (const Case& c : cases) {
        const std::vector<TrailerMark> marks(size_t(c.marks), TrailerMark{TrailerMarkKind::kList, 1});
        const std::optional<GraphMarkers> graph =
            c.graph ? std::optional(GraphMarkers{1, 2}) : std::nullopt;
        const std::vector<InfoBlock> blocks = TrailerBlocks(0, marks, graph);
        ASSERT_EQ(blocks.size(), c.blocks) << c.marks << " marks, graph " << c.graph;

        size_t entries = 0;
        for (const InfoBlock& block : blocks) {
            EXPECT_TRUE(IsInfoBlock(block));
            ForEachInfoEntry(block, [&](const InfoEntry&) { ++entries; });
        }
        EXPECT_EQ(entries, size_t(2 + c.marks + (c.graph ? 2 : 0)));

        const InfoBlock& last = blocks.back();
        if (c.endByteOfLast < 64) {
            EXPECT_EQ(last[c.endByteOfLast], kInfoEnd) << c.marks << " marks, graph " << c.graph;
            EXPECT_EQ(Bytes(last, c.endByteOfLast + 1, 64),
                      std::vector<uint8_t>(63 - c.endByteOfLast, 0));
        } else {
            EXPECT_NE(last[54], 0) << c.marks << " marks: an entry fills the block";
        }
    }
}

}  // namespace
}  // namespace kovaro
