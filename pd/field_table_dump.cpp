#include "pd/field_table_dump.h"

#include <cstdio>

namespace kovaro {

void DumpFieldTable(std::ostream& out, const FieldTable& table)
{
    out << "table " << table.title << '\n';
    for (const FieldRow& row : table.rows) {
        out << "row " << row.bitOffset << ' ' << row.bitLength << ' ';
        if (row.ValueListPerMessage())
            out << '*';
        else if (row.HasValueList())
            out << row.valueList;
        else
            out << '-';
        out << ' ' << row.name << '\n';
    }
}

void DumpValueList(std::ostream& out, const ValueList& list)
{
    out << "list " << list.number << '\n';
    for (const ValueListEntry& entry : list.entries) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%08X %08X", static_cast<unsigned>(entry.mask),
                      static_cast<unsigned>(entry.value));
        out << "entry " << hex << ' ' << entry.multiplier << ' ' << entry.text << '\n';
    }
}

void DumpFieldTables(std::ostream& out)
{
    for (std::size_t i = 0; i < kFieldTableCount; ++i)
        DumpFieldTable(out, FieldTableAt(i));
    for (const ValueList& list : AllValueLists())
        DumpValueList(out, list);
}

}  // namespace kovaro
