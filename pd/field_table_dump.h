#pragma once
// A plain-text dump of the field tables and value lists, one item per line, so
// that the data can be compared line by line with the layouts it was written
// from:
//   table <title>
//   row <offset> <length> <value list number, "-" for none, "*" per message> <name>
//   list <number>
//   entry <mask, 8 hex digits> <value, 8 hex digits> <multiplier> <text>
// Hex digits are upper case. All tables come first, in FieldTableId order with
// their rows in stored order, then all value lists by number.
#include <ostream>

#include "pd/field_table.h"

namespace kovaro {

void DumpFieldTable(std::ostream& out, const FieldTable& table);
void DumpValueList(std::ostream& out, const ValueList& list);
void DumpFieldTables(std::ostream& out);

}  // namespace kovaro
