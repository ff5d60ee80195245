#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pd/field_table.h"

namespace kovaro {
namespace {

// Bits a table can reach from its segment base: a whole message (header,
// extended header and 260 data bytes), or seven data objects.
constexpr int32_t kMessageBits = 16 + 16 + 260 * 8;
constexpr int32_t kDataObjectsBits = 7 * 32;
constexpr int32_t kExtendedDataBits = 260 * 8;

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
    EXPECT_EQ(VdmFieldTables().size(), 35u);
    EXPECT_EQ(ExtendedFieldTables().size(), 34u);
    EXPECT_EQ(kFieldTableCount, 112u);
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
    ExpectRowsWithin(VdmFieldTables(), kDataObjectsBits);
    ExpectRowsWithin(ExtendedFieldTables(), kExtendedDataBits);
}

// The tables chosen by the second data byte sit 16 bits into the data, after
// their header table.
TEST(FieldTables, RequestAndResponseTablesFitBehindTheirHeader)
{
    int found = 0;
    for (const FieldTable& table : ExtendedFieldTables()) {
        if (table.title.find(", request type ") == std::string_view::npos &&
            table.title.find(", response type ") == std::string_view::npos)
            continue;
        ++found;
        for (const FieldRow& row : table.rows)
            EXPECT_LE(16 + row.bitOffset + row.bitLength, kExtendedDataBits) << table.title;
    }
    EXPECT_EQ(found, 17);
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

// Each table covers the bits from 0 to its total length once: a slip in an
// offset or a length leaves a gap, an overlap or a bit past the end. Two tables
// are stored that way on purpose.
TEST(FieldTables, RowsCoverEveryBitOnce)
{
    for (std::size_t i = 0; i < kFieldTableCount; ++i) {
        const FieldTable& table = FieldTableAt(i);
        SCOPED_TRACE(std::string(table.title));
        std::vector<int> cover(static_cast<std::size_t>(kMessageBits), 0);
        for (const FieldRow& row : table.rows)
            for (int32_t bit = row.bitOffset; bit < row.bitOffset + row.bitLength; ++bit)
                ++cover.at(static_cast<std::size_t>(bit));
        std::vector<int32_t> missing, extra;
        for (int32_t bit = 0; bit < kMessageBits; ++bit) {
            int count = cover[static_cast<std::size_t>(bit)];
            if (bit < table.TotalBits() && count == 0)
                missing.push_back(bit);
            if (count > 1 || (bit >= table.TotalBits() && count > 0))
                extra.push_back(bit);
        }
        if (table.id == FieldTableId::kExtendedMessageHeader) {
            // Bit 9 has no row, so the 15 bits of the rows reach up to bit 15.
            EXPECT_EQ(missing, (std::vector<int32_t>{9}));
            EXPECT_EQ(extra, (std::vector<int32_t>{15}));
        } else if (table.id == FieldTableId::kSinkCapabilitiesExtendedDataBlock) {
            // "Sink Operational PDP (Reserved)" is stored at 160, not 159.
            EXPECT_EQ(missing, (std::vector<int32_t>{159}));
            EXPECT_EQ(extra, (std::vector<int32_t>{160}));
        } else {
            EXPECT_TRUE(missing.empty()) << "first missing bit " << missing.front();
            EXPECT_TRUE(extra.empty()) << "first bit covered twice or past the end " << extra.front();
        }
    }
}

// Most data object tables describe one 32-bit object; these are the others.
TEST(FieldTables, DataObjectTablesAreOneObjectWide)
{
    const std::map<FieldTableId, int32_t> wider = {
        {FieldTableId::kEprRequestFewerThanTwoDataObjects, 64},
        {FieldTableId::kSourceInformationDataObjects, 64},
        {FieldTableId::kDiscoverSvidsVdos, 192},
        {FieldTableId::kDisplayPortCapabilitiesVdo, 40},
        {FieldTableId::kDiscoverModesVdos, 192},
        {FieldTableId::kEnterModeVdos, 192},
        {FieldTableId::kDisplayPortStatusVdo, 25},
        {FieldTableId::kAttentionVdos, 192},
    };
    for (auto group : {PowerFieldTables(), DataMessageFieldTables(), VdmFieldTables()}) {
        for (const FieldTable& table : group) {
            auto it = wider.find(table.id);
            EXPECT_EQ(table.TotalBits(), it == wider.end() ? 32 : it->second) << table.title;
        }
    }
}

TEST(FieldTables, HeaderTablesSpanTheirMessage)
{
    using Id = FieldTableId;
    for (Id id : {Id::kSopHeaderRevision10Or20, Id::kSopHeaderRevision30, Id::kCableHeaderRevision10Or20,
                  Id::kCableHeaderRevision30})
        EXPECT_EQ(GetFieldTable(id).TotalBits(), 16 + kDataObjectsBits);
    for (Id id : {Id::kSopHeaderRevision30Extended, Id::kCableHeaderRevision30Extended})
        EXPECT_EQ(GetFieldTable(id).TotalBits(), kMessageBits);
    EXPECT_EQ(GetFieldTable(Id::kExtendedMessageHeader).TotalBits(), 15);
}

// The segment builder rewrites the Message Type row of the six message headers
// and the Command row of the three structured VDM headers; no other row may
// depend on the message.
TEST(FieldTables, PerMessageRowsWhereTheDecoderRewritesThem)
{
    using Id = FieldTableId;
    const std::set<Id> headers = {Id::kSopHeaderRevision10Or20,   Id::kSopHeaderRevision30,
                                  Id::kSopHeaderRevision30Extended, Id::kCableHeaderRevision10Or20,
                                  Id::kCableHeaderRevision30,       Id::kCableHeaderRevision30Extended};
    for (std::size_t i = 0; i < kFieldTableCount; ++i) {
        const FieldTable& table = FieldTableAt(i);
        int perMessage = 0;
        for (const FieldRow& row : table.rows) {
            if (!row.ValueListPerMessage())
                continue;
            ++perMessage;
            EXPECT_EQ(row.name, "Message Type");
            EXPECT_EQ(row.bitOffset, 0);
            EXPECT_EQ(row.bitLength, table.id == Id::kSopHeaderRevision10Or20 ||
                                             table.id == Id::kCableHeaderRevision10Or20
                                         ? 4
                                         : 5);
        }
        EXPECT_EQ(perMessage, headers.count(table.id) ? 1 : 0) << table.title;
    }
    for (Id id : {Id::kStructuredVdmHeaderVersion10, Id::kStructuredVdmHeaderEnterExitModeAndAttention,
                  Id::kStructuredVdmHeader}) {
        const FieldRow& command = GetFieldTable(id).rows.back();
        EXPECT_EQ(command.name, "Command");
        EXPECT_EQ(command.bitOffset, 0);
        EXPECT_EQ(command.bitLength, 5);
        EXPECT_EQ(command.valueList, kVdmCommandValueList);
    }
}

// Every list is used by some row, except the lists the segment builder puts on
// the per-message rows.
TEST(FieldTables, EveryValueListIsUsed)
{
    std::set<int> used;
    for (std::size_t i = 0; i < kFieldTableCount; ++i)
        for (const FieldRow& row : FieldTableAt(i).rows)
            if (row.HasValueList())
                used.insert(row.valueList);
    const std::set<int> perMessage = {kControlTypesRev20ValueList, kControlTypesRev30ValueList,
                                      kDataTypesRev20ValueList,    kDataTypesRev30ValueList,
                                      kExtendedTypesValueList,     kDisplayPortVdmCommandValueList};
    for (int n = 1; n <= kValueListCount; ++n)
        EXPECT_NE(used.count(n) + perMessage.count(n), 0u) << "value list " << n;
    for (int n : perMessage)
        EXPECT_EQ(used.count(n), 0u) << "value list " << n;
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

// An entry whose value has bits outside its mask never matches; a multiplier
// only means something to a text that formats the value.
TEST(ValueLists, EntriesCanMatch)
{
    for (const ValueList& list : AllValueLists()) {
        for (const ValueListEntry& entry : list.entries) {
            SCOPED_TRACE("value list " + std::to_string(list.number) + " / " + std::string(entry.text));
            EXPECT_EQ(entry.value & ~entry.mask, 0u);
            EXPECT_FALSE(entry.text.empty());
            EXPECT_GE(entry.multiplier, 1);
            const bool formats = entry.text.find("%d") != std::string_view::npos;
            if (entry.multiplier != 1) {
                EXPECT_TRUE(formats);
            }
            if (formats) {
                EXPECT_EQ(entry.mask, 0u);
            }
        }
    }
}

}  // namespace
}  // namespace kovaro
