#include "pd/field_table.h"

#include <array>
#include <stdexcept>

namespace kovaro {
namespace {

// The groups in FieldTableId order; each group checks its own ids when it is
// compiled, so walking them in this order finds a table by position.
std::array<std::span<const FieldTable>, 5> TableGroups()
{
    return {HeaderFieldTables(), PowerFieldTables(), DataMessageFieldTables(), VdmFieldTables(),
            ExtendedFieldTables()};
}

}  // namespace

const FieldTable& FieldTableAt(std::size_t index)
{
    for (std::span<const FieldTable> group : TableGroups()) {
        if (index < group.size())
            return group[index];
        index -= group.size();
    }
    throw std::out_of_range("no field table at this index");
}

const FieldTable& GetFieldTable(FieldTableId id) { return FieldTableAt(static_cast<std::size_t>(id)); }

const FieldTable* FindFieldTable(std::string_view title)
{
    for (std::span<const FieldTable> group : TableGroups())
        for (const FieldTable& table : group)
            if (table.title == title)
                return &table;
    return nullptr;
}

}  // namespace kovaro
