#include "pd/column_table.h"

namespace kovaro {
namespace {

using enum ColumnCondition;

constexpr std::array<ColumnSpec, kColumnCount> kColumnSpecs = {{
    {"#", "Packet Number", Always, true},
    {"Idle Time", "Idle Time", Always, true},
    {"Timestamp", "Timestamp", Always, true},
    {"Pkt Len[us]", "Packet Length [us]", Always, true},
    {"VBUS Vol[V]", "VBUS Voltage [V]", Supply, true},
    {"VBUS Curr[A]", "VBUS Current [A]", Supply, true},
    {"CH", "Channel", Always, true},
    {"OS", "Ordered Set", Preamble, true},
    {"Power", "Port Power Role", Valid, false},
    {"Data", "Port Data Role", Valid, false},
    {"Cable Plug", "Cable Plug", Valid, false},
    {"Type", "Message Type", Valid, false},
    {"Mes ID", "MessageID", Valid, true},
    {"Rev.", "Specification Revision", Valid, false},
    {"NumDOs", "Number of Data Objects", Valid, true},
    {"Extended", "Extended", ValidRev30, true},
    {"Ex Header", "Extended Message Header (Extended=1)", ValidExtended, false},
    {"Ex Chunked", "Extended Chunked (Extended=1)", ValidExtended, false},
    {"Ex Chunk Num", "Extended Chunk Number (Extended=1)", ValidExtended, false},
    {"Ex Request Chunk", "Extended Request Chunk (Extended=1)", ValidExtended, false},
    {"Ex Data Size", "Extended Data Size (Extended=1)", ValidExtended, false},
    {"Description", "Description", Valid, false},
    {"Message Size", "Message Size", Preamble, true},
    {"Header", "Message Header", Valid, true},
    {"Data Objects or Ex Data", "Data Objects (Extended=0) or Extended Data Bytes (Extended=1)", Valid, false},
    {"Payload", "Data Payload", Preamble, false},
    {"CRC", "CRC", Preamble, true},
    {"Edges", "Number of CC Edges", Always, true},
    {"CC1 Vol[V]", "CC1 Voltage [V]", Supply, true},
    {"CC1 Curr[A]", "CC1 Current [A]", Supply, true},
    {"CC2 Vol[V]", "CC2 Voltage [V]", Supply, true},
    {"CC2 Cur[A]", "CC2 Current [A]", Supply, true},
    {"BMC", "BMC", Always, false},
    {"Preamble Len", "Preamble Length [bits]", Always, false},
    {"Ave.UI[us]", "Average Unit Interval [us]", Always, false},
    {"Message Bytes (HEX)", "PD Message Bytes (HEX)", SopKind, false},
    {"Message Bytes (ASCII)", "PD Message Bytes (ASCII)", SopKind, false},
    {"VBUS Watt[W]", "VBUS Wattage [W]", Supply, true},
}};

// The lowest ColumnId at display position p, optionally among the shown ones.
int LowestAtPosition(const ColumnTable& table, int32_t position, bool shownOnly)
{
    for (int id = 0; id < kColumnCount; ++id) {
        const ColumnInfo& info = table[size_t(id)];
        if (info.order == position && (!shownOnly || info.shown != 0))
            return id;
    }
    return -1;
}

}  // namespace

ColumnTable columnTable = DefaultColumnInfo;

const ColumnSpec& ColumnSpecOf(ColumnId id) { return kColumnSpecs[size_t(id)]; }

std::string_view ColumnShortTitle(int id) { return IsColumnId(id) ? kColumnSpecs[size_t(id)].shortTitle : ""; }

std::string_view ColumnLongTitle(int id) { return IsColumnId(id) ? kColumnSpecs[size_t(id)].longTitle : ""; }

bool ColumnSortsByKey(int id) { return IsColumnId(id) && kColumnSpecs[size_t(id)].sortsByKey; }

bool IsSupplyColumn(int id) { return IsColumnId(id) && kColumnSpecs[size_t(id)].condition == ColumnCondition::Supply; }

int ColumnIdFromShortTitle(std::string_view title)
{
    for (int id = 0; id < kColumnCount; ++id) {
        if (title == kColumnSpecs[size_t(id)].shortTitle)
            return id;
    }
    return -1;
}

std::vector<ColumnId> ShownColumnsInOrder(const ColumnTable& table)
{
    std::vector<ColumnId> columns;
    for (int32_t position = 0; position < kColumnCount; ++position) {
        const int id = LowestAtPosition(table, position, true);
        if (id >= 0)
            columns.push_back(ColumnId(id));
    }
    return columns;
}

std::vector<ColumnId> CsvColumns(const ColumnTable& table, bool onlyShown)
{
    std::vector<ColumnId> columns;
    for (int32_t position = 0; position < kColumnCount; ++position) {
        const int id = LowestAtPosition(table, position, false);
        if (id < 0 || IsSupplyColumn(id) || (onlyShown && table[size_t(id)].shown == 0))
            continue;
        columns.push_back(ColumnId(id));
    }
    return columns;
}

}  // namespace kovaro
