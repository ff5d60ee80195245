#pragma once
// The column set as data: what each column is called, when it has a text,
// how the list sorts it, and the application's column configuration (which
// columns are shown, how wide, in which display position). The message list,
// the column settings, the find command and the CSV export all read these.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pd/column_ids.h"

namespace kovaro {

// When a column shows its text; otherwise the text is empty.
enum class ColumnCondition : uint8_t {
    Always,
    Supply,        // a supply sample is attached to the packet (or can be)
    Preamble,      // preambleFound
    Valid,         // preambleFound and crcGood, with a received header
    ValidRev30,    // Valid and a revision 3.x header
    ValidExtended, // Valid and an extended message with its extended header received
    SopKind,       // the packet starts with an SOP* ordered set
};

struct ColumnSpec {
    const char* shortTitle;  // the column caption
    const char* longTitle;   // what the column settings list describes it as
    ColumnCondition condition;
    bool sortsByKey;  // sorted by ColumnSortKey; the rest by their text
};

const ColumnSpec& ColumnSpecOf(ColumnId id);
// Empty for an id outside 0-37.
std::string_view ColumnShortTitle(int id);
std::string_view ColumnLongTitle(int id);
bool ColumnSortsByKey(int id);
// The supply readings (VBUS, CC1 and CC2 voltage and current, VBUS wattage):
// the CSV export writes them from its own options, never as packet fields.
bool IsSupplyColumn(int id);
// The ColumnId whose short title is exactly `title`, -1 when none.
int ColumnIdFromShortTitle(std::string_view title);

// One column's configuration, stored as three little-endian 32-bit integers
// in this order.
struct ColumnInfo {
    int32_t shown = 0;  // 1 = shown in the list
    int32_t width = 0;  // pixels
    int32_t order = 0;  // display position, 0 = leftmost

    friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};

using ColumnTable = std::array<ColumnInfo, kColumnCount>;

// What a column gets when the settings hold nothing for it. No column sits at
// position 35; the two byte dumps share position 36.
inline constexpr ColumnTable DefaultColumnInfo = {{
    {1, 50, 0},   {0, 120, 1},  {1, 120, 2},  {0, 70, 3},   {0, 70, 4},   {0, 70, 5},   {1, 40, 10},
    {1, 80, 11},  {1, 60, 12},  {1, 60, 13},  {1, 80, 14},  {1, 150, 15}, {1, 60, 16},  {0, 40, 17},
    {0, 60, 18},  {0, 40, 19},  {0, 60, 27},  {0, 40, 20},  {0, 40, 21},  {0, 40, 22},  {0, 60, 23},
    {1, 300, 24}, {0, 60, 25},  {0, 60, 26},  {0, 200, 28}, {0, 200, 34}, {0, 80, 29},  {0, 60, 30},
    {0, 70, 6},   {0, 70, 7},   {0, 70, 8},   {0, 70, 9},   {0, 200, 33}, {0, 80, 32},  {0, 80, 31},
    {0, 190, 36}, {0, 190, 36}, {0, 70, 37},
}};

// The application's column configuration. The settings store loads and saves
// it and the column settings edit it, all on the user-interface thread.
extern ColumnTable columnTable;

// The columns a list built from `table` shows, left to right: for each display
// position the lowest shown ColumnId with that order. A shown column whose
// position is taken by a lower id, or lies outside 0-37, is not shown.
std::vector<ColumnId> ShownColumnsInOrder(const ColumnTable& table);

// The packet columns of a CSV line, in order: for each display position the
// lowest ColumnId configured there, left out when `onlyShown` is set and it is
// hidden, and always left out for the supply columns.
std::vector<ColumnId> CsvColumns(const ColumnTable& table, bool onlyShown);

}  // namespace kovaro
