// The column set as data: titles, conditions, sort modes, the default
// configuration and the column choices of the list and of the CSV fields.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pd/column_table.h"

namespace kovaro {
namespace {

struct TitleCase {
    int id;
    const char* shortTitle;
    const char* longTitle;
};

const TitleCase kTitles[] = {
    {0, "#", "Packet Number"},
    {1, "Idle Time", "Idle Time"},
    {2, "Timestamp", "Timestamp"},
    {3, "Pkt Len[us]", "Packet Length [us]"},
    {4, "VBUS Vol[V]", "VBUS Voltage [V]"},
    {5, "VBUS Curr[A]", "VBUS Current [A]"},
    {6, "CH", "Channel"},
    {7, "OS", "Ordered Set"},
    {8, "Power", "Port Power Role"},
    {9, "Data", "Port Data Role"},
    {10, "Cable Plug", "Cable Plug"},
    {11, "Type", "Message Type"},
    {12, "Mes ID", "MessageID"},
    {13, "Rev.", "Specification Revision"},
    {14, "NumDOs", "Number of Data Objects"},
    {15, "Extended", "Extended"},
    {16, "Ex Header", "Extended Message Header (Extended=1)"},
    {17, "Ex Chunked", "Extended Chunked (Extended=1)"},
    {18, "Ex Chunk Num", "Extended Chunk Number (Extended=1)"},
    {19, "Ex Request Chunk", "Extended Request Chunk (Extended=1)"},
    {20, "Ex Data Size", "Extended Data Size (Extended=1)"},
    {21, "Description", "Description"},
    {22, "Message Size", "Message Size"},
    {23, "Header", "Message Header"},
    {24, "Data Objects or Ex Data", "Data Objects (Extended=0) or Extended Data Bytes (Extended=1)"},
    {25, "Payload", "Data Payload"},
    {26, "CRC", "CRC"},
    {27, "Edges", "Number of CC Edges"},
    {28, "CC1 Vol[V]", "CC1 Voltage [V]"},
    {29, "CC1 Curr[A]", "CC1 Current [A]"},
    {30, "CC2 Vol[V]", "CC2 Voltage [V]"},
    {31, "CC2 Cur[A]", "CC2 Current [A]"},
    {32, "BMC", "BMC"},
    {33, "Preamble Len", "Preamble Length [bits]"},
    {34, "Ave.UI[us]", "Average Unit Interval [us]"},
    {35, "Message Bytes (HEX)", "PD Message Bytes (HEX)"},
    {36, "Message Bytes (ASCII)", "PD Message Bytes (ASCII)"},
    {37, "VBUS Watt[W]", "VBUS Wattage [W]"},
};

TEST(ColumnTable, TitlesOfEveryColumn)
{
    ASSERT_EQ(std::size(kTitles), size_t(kColumnCount));
    for (const TitleCase& c : kTitles) {
        EXPECT_EQ(ColumnShortTitle(c.id), c.shortTitle) << c.id;
        EXPECT_EQ(ColumnLongTitle(c.id), c.longTitle) << c.id;
        EXPECT_EQ(ColumnIdFromShortTitle(c.shortTitle), c.id) << c.id;
    }
    EXPECT_EQ(ColumnShortTitle(-1), "");
    EXPECT_EQ(ColumnShortTitle(38), "");
    EXPECT_EQ(ColumnLongTitle(1000), "");
    EXPECT_EQ(ColumnIdFromShortTitle("type"), -1);  // titles are matched exactly
    EXPECT_EQ(ColumnIdFromShortTitle(""), -1);
}

TEST(ColumnTable, ShortTitlesAreDistinct)
{
    std::set<std::string> titles;
    for (int id = 0; id < kColumnCount; ++id)
        titles.insert(std::string(ColumnShortTitle(id)));
    EXPECT_EQ(titles.size(), size_t(kColumnCount));
}

TEST(ColumnTable, SortModes)
{
    const std::set<int> byKey = {0, 1, 2, 3, 4, 5, 6, 7, 12, 14, 15, 22, 23, 26, 27, 28, 29, 30, 31, 37};
    for (int id = 0; id < kColumnCount; ++id)
        EXPECT_EQ(ColumnSortsByKey(id), byKey.count(id) == 1) << id;
    EXPECT_FALSE(ColumnSortsByKey(-1));
    EXPECT_FALSE(ColumnSortsByKey(38));
}

TEST(ColumnTable, SupplyColumns)
{
    const std::set<int> supply = {4, 5, 28, 29, 30, 31, 37};
    for (int id = -2; id < kColumnCount + 2; ++id)
        EXPECT_EQ(IsSupplyColumn(id), supply.count(id) == 1) << id;
}

TEST(ColumnTable, Conditions)
{
    using enum ColumnCondition;
    const ColumnCondition expected[kColumnCount] = {
        Always,     Always,        Always,        Always,        Supply,        Supply,        Always,
        Preamble,   Valid,         Valid,         Valid,         Valid,         Valid,         Valid,
        Valid,      ValidRev30,    ValidExtended, ValidExtended, ValidExtended, ValidExtended, ValidExtended,
        Valid,      Preamble,      Valid,         Valid,         Preamble,      Preamble,      Always,
        Supply,     Supply,        Supply,        Supply,        Always,        Always,        Always,
        SopKind,    SopKind,       Supply,
    };
    for (int id = 0; id < kColumnCount; ++id)
        EXPECT_EQ(ColumnSpecOf(ColumnId(id)).condition, expected[id]) << id;
}

TEST(ColumnTable, Defaults)
{
    struct Row {
        int shown, width, order;
    };
    const Row rows[kColumnCount] = {
        {1, 50, 0},   {0, 120, 1},  {1, 120, 2},  {0, 70, 3},   {0, 70, 4},   {0, 70, 5},   {1, 40, 10},
        {1, 80, 11},  {1, 60, 12},  {1, 60, 13},  {1, 80, 14},  {1, 150, 15}, {1, 60, 16},  {0, 40, 17},
        {0, 60, 18},  {0, 40, 19},  {0, 60, 27},  {0, 40, 20},  {0, 40, 21},  {0, 40, 22},  {0, 60, 23},
        {1, 300, 24}, {0, 60, 25},  {0, 60, 26},  {0, 200, 28}, {0, 200, 34}, {0, 80, 29},  {0, 60, 30},
        {0, 70, 6},   {0, 70, 7},   {0, 70, 8},   {0, 70, 9},   {0, 200, 33}, {0, 80, 32},  {0, 80, 31},
        {0, 190, 36}, {0, 190, 36}, {0, 70, 37},
    };
    for (int id = 0; id < kColumnCount; ++id) {
        EXPECT_EQ(DefaultColumnInfo[size_t(id)].shown, rows[id].shown) << id;
        EXPECT_EQ(DefaultColumnInfo[size_t(id)].width, rows[id].width) << id;
        EXPECT_EQ(DefaultColumnInfo[size_t(id)].order, rows[id].order) << id;
    }
    static_assert(sizeof(ColumnInfo) == 12);
    EXPECT_EQ(columnTable, DefaultColumnInfo);
}

std::vector<int> Ids(const std::vector<ColumnId>& columns) { return {columns.begin(), columns.end()}; }

TEST(ColumnTable, DefaultListColumns)
{
    // "#", "Timestamp", "CH", "OS", "Power", "Data", "Cable Plug", "Type", "Mes ID", "Description"
    EXPECT_EQ(Ids(ShownColumnsInOrder(DefaultColumnInfo)), (std::vector<int>{0, 2, 6, 7, 8, 9, 10, 11, 12, 21}));
}

TEST(ColumnTable, ListColumnChoice)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, ColumnInfo>> changes;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"all hidden", {}, {}},
        {"one column", {{5, {1, 70, 3}}}, {5}},
        {"position order, not id order", {{5, {1, 70, 0}}, {2, {1, 70, 1}}, {30, {1, 70, 2}}}, {5, 2, 30}},
        {"the lower id takes a shared position", {{9, {1, 70, 4}}, {3, {1, 70, 4}}}, {3}},
        {"a hidden lower id leaves the position to a shown one", {{3, {0, 70, 4}}, {9, {1, 70, 4}}}, {9}},
        {"positions outside 0-37 are never shown", {{1, {1, 70, 38}}, {2, {1, 70, -1}}, {4, {1, 70, 37}}}, {4}},
        {"gaps close up", {{7, {1, 70, 30}}, {8, {1, 70, 2}}}, {8, 7}},
    };
    for (const Case& c : cases) {
        ColumnTable table = DefaultColumnInfo;
        for (ColumnInfo& info : table)
            info.shown = 0;
        for (const auto& [id, info] : c.changes)
            table[size_t(id)] = info;
        EXPECT_EQ(Ids(ShownColumnsInOrder(table)), c.expected) << c.what;
    }
}

TEST(ColumnTable, CsvColumnsOfTheDefaults)
{
    // Every position in order; the supply columns never; 35 and 36 share a
    // position, so only 35 comes; nothing sits at 35.
    EXPECT_EQ(Ids(CsvColumns(DefaultColumnInfo, false)),
              (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 16, 24,
                                26, 27, 34, 33, 32, 25, 35}));
    EXPECT_EQ(Ids(CsvColumns(DefaultColumnInfo, true)), (std::vector<int>{0, 2, 6, 7, 8, 9, 10, 11, 12, 21}));
}

TEST(ColumnTable, CsvColumnChoice)
{
    ColumnTable table = DefaultColumnInfo;
    // Shown supply columns are still left out.
    table[4] = {1, 70, 1};
    table[37] = {1, 70, 3};
    table[1] = {1, 70, 5};
    EXPECT_EQ(Ids(CsvColumns(table, true)), (std::vector<int>{0, 2, 1, 6, 7, 8, 9, 10, 11, 12, 21}));

    // The lowest id at a position is the one configured there, even when it
    // is hidden: with onlyShown the shown higher id does not stand in.
    ColumnTable shared = DefaultColumnInfo;
    shared[0] = {0, 50, 0};
    shared[13] = {1, 40, 0};
    EXPECT_EQ(Ids(CsvColumns(shared, true)), (std::vector<int>{2, 6, 7, 8, 9, 10, 11, 12, 21}));
    EXPECT_EQ(Ids(CsvColumns(shared, false)).front(), 0);
}

}  // namespace
}  // namespace kovaro
