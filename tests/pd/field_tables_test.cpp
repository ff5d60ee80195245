#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pd/field_table.h"

namespace kovaro {
namespace {

// Bits a table can reach from its segment base: a whole message (header,
// extended header and 260 data bytes), or seven data objects.
constexpr int32_t kMessageBits = 16 + 16 + 260 * 8;
constexpr int32_t kDataObjectsBits = 7 * 32;

void ExpectRowsWithin(std::span<const FieldTable> tables, int32_t limit)
{
    for (const FieldTable& table : tables) {
        for (const FieldRow& row : table.rows) {
            SCOPED_TRACE(std::string(table.title) + " / " + std::string(row.name));
            EXPECT_GE(row.bitOffset, 0);
            EXPECT_GE(row.bitLength, 1);
            EXPECT_LE(row.bitLength, 2080);
            EXPECT_LE(row.bitOffset + row.bitLength, limit);
            EXPECT_FALSE(row.name.empty());
        }
    }
}

TEST(FieldTables, GroupSizes)
{
    EXPECT_EQ(HeaderFieldTables().size(), 7u);
    EXPECT_EQ(PowerFieldTables().size(), 28u);
    EXPECT_EQ(DataMessageFieldTables().size(), 8u);
    EXPECT_EQ(kFieldTableCount, 43u);
}

TEST(FieldTables, LookupsAgreeWithIds)
{
    std::set<std::string_view> titles;
    for (std::size_t i = 0; i < kFieldTableCount; ++i) {
        const FieldTable& table = FieldTableAt(i);
        EXPECT_EQ(static_cast<std::size_t>(table.id), i);
        EXPECT_EQ(&GetFieldTable(table.id), &table);
        EXPECT_EQ(FindFieldTable(table.title), &table);
        EXPECT_TRUE(titles.insert(table.title).second) << table.title;
    }
    EXPECT_EQ(FindFieldTable("Fixed supply PDO"), nullptr);
    EXPECT_THROW(FieldTableAt(kFieldTableCount), std::out_of_range);
}

TEST(FieldTables, RowsInRangeForTheirKind)
{
    ExpectRowsWithin(HeaderFieldTables(), kMessageBits);
    ExpectRowsWithin(PowerFieldTables(), kDataObjectsBits);
    ExpectRowsWithin(DataMessageFieldTables(), kDataObjectsBits);
}

TEST(FieldTables, ReferencedValueListsExist)
{
    for (std::size_t i = 0; i < kFieldTableCount; ++i) {
        for (const FieldRow& row : FieldTableAt(i).rows) {
            if (row.HasValueList())
                EXPECT_NE(FindValueList(row.valueList), nullptr) << row.name;
            else
                EXPECT_TRUE(row.valueList == kNoValueList || row.ValueListPerMessage()) << row.name;
        }
    }
}

TEST(ValueLists, NumberedOnceInOrder)
{
    ASSERT_EQ(AllValueLists().size(), static_cast<std::size_t>(kValueListCount));
    for (int n = 1; n <= kValueListCount; ++n) {
        const ValueList* list = FindValueList(n);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->number, n);
        EXPECT_FALSE(list->entries.empty()) << n;
    }
    EXPECT_EQ(FindValueList(0), nullptr);
    EXPECT_EQ(FindValueList(-1), nullptr);
    EXPECT_EQ(FindValueList(kValueListCount + 1), nullptr);
}

}  // namespace
}  // namespace kovaro
