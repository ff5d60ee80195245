#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pd/field_table.h"
#include "pd/field_table_dump.h"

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

// Rows per table, counted off the layouts.
const std::pair<FieldTableId, std::size_t> kExpectedRowCounts[] = {
    {FieldTableId::kSopHeaderRevision10Or20, 15},
    {FieldTableId::kSopHeaderRevision30, 14},
    {FieldTableId::kSopHeaderRevision30Extended, 13},
    {FieldTableId::kCableHeaderRevision10Or20, 15},
    {FieldTableId::kCableHeaderRevision30, 14},
    {FieldTableId::kCableHeaderRevision30Extended, 13},
    {FieldTableId::kExtendedMessageHeader, 4},
    {FieldTableId::kFixedSupplyPdoSource, 12},
    {FieldTableId::kFixedSupplyPdoSourceRevision2, 10},
    {FieldTableId::kBatteryPdoSource, 4},
    {FieldTableId::kVariableSupplyPdoSource, 4},
    {FieldTableId::kSprPpsApdoSource, 9},
    {FieldTableId::kEprAvsApdoSource, 7},
    {FieldTableId::kSprAvsApdoSource, 6},
    {FieldTableId::kUnknownApdoSource, 3},
    {FieldTableId::kFixedSupplyPdoSink, 10},
    {FieldTableId::kFixedSupplyPdoSinkRevision2, 9},
    {FieldTableId::kBatteryPdoSink, 4},
    {FieldTableId::kVariableSupplyPdoSink, 4},
    {FieldTableId::kSprPpsApdoSink, 8},
    {FieldTableId::kEprAvsApdoSink, 7},
    {FieldTableId::kSprAvsApdoSink, 5},
    {FieldTableId::kUnknownApdoSink, 3},
    {FieldTableId::kRdoFixedOrVariableSupply, 10},
    {FieldTableId::kRdoFixedOrVariableSupplyRevision2, 9},
    {FieldTableId::kRdoFixedOrVariableSupplyGiveBack, 10},
    {FieldTableId::kRdoFixedOrVariableSupplyGiveBackRevision2, 9},
    {FieldTableId::kRdoBatterySupply, 10},
    {FieldTableId::kRdoBatterySupplyRevision2, 9},
    {FieldTableId::kRdoBatterySupplyGiveBack, 10},
    {FieldTableId::kRdoBatterySupplyGiveBackRevision2, 9},
    {FieldTableId::kRdoSprPpsApdo, 11},
    {FieldTableId::kRdoAvsApdo, 11},
    {FieldTableId::kRdoUnknownApdo, 3},
    {FieldTableId::kEprRequestFewerThanTwoDataObjects, 2},
    {FieldTableId::kBistDataObject, 2},
    {FieldTableId::kBatteryStatusDataObject, 6},
    {FieldTableId::kAlertDataObject, 12},
    {FieldTableId::kCountryCodeDataObject, 3},
    {FieldTableId::kEnterUsbDataObject, 14},
    {FieldTableId::kEprModeDataObject, 3},
    {FieldTableId::kSourceInformationDataObjects, 10},
    {FieldTableId::kRevisionDataObject, 5},
    {FieldTableId::kUnstructuredVdmHeader, 3},
    {FieldTableId::kStructuredVdmHeaderVersion10, 8},
    {FieldTableId::kStructuredVdmHeaderEnterExitModeAndAttention, 8},
    {FieldTableId::kStructuredVdmHeader, 8},
    {FieldTableId::kIdHeaderVdoUfpDfp, 8},
    {FieldTableId::kIdHeaderVdoUfpDfpVdm10, 6},
    {FieldTableId::kIdHeaderVdoCablePlug, 8},
    {FieldTableId::kIdHeaderVdoCablePlugVdm10, 6},
    {FieldTableId::kCertStatVdo, 1},
    {FieldTableId::kProductVdo, 2},
    {FieldTableId::kUfpVdoFirstLayout, 11},
    {FieldTableId::kUfpVdoSecondLayout, 12},
    {FieldTableId::kUfpVdoThirdLayout, 15},
    {FieldTableId::kUfpVdo2, 6},
    {FieldTableId::kDfpVdoFirstLayout, 7},
    {FieldTableId::kDfpVdoSecondLayout, 8},
    {FieldTableId::kDfpVdoThirdLayout, 8},
    {FieldTableId::kAlternateModeAdapterVdo, 8},
    {FieldTableId::kAlternateModeAdapterVdoVdm10, 11},
    {FieldTableId::kVconnPoweredDeviceVdo, 10},
    {FieldTableId::kPassiveCableVdo, 13},
    {FieldTableId::kPassiveCableVdoVdm10, 15},
    {FieldTableId::kActiveCableVdo1, 15},
    {FieldTableId::kActiveCableVdo2, 15},
    {FieldTableId::kActiveCableVdoVdm10, 15},
    {FieldTableId::kDiscoverSvidsVdos, 12},
    {FieldTableId::kDisplayPortCapabilitiesVdo, 7},
    {FieldTableId::kTbt3DiscoverModesVdoUfpDfp, 6},
    {FieldTableId::kTbt3DiscoverModesVdoCablePlug, 9},
    {FieldTableId::kDiscoverModesVdos, 6},
    {FieldTableId::kTbt3EnterModeVdo, 11},
    {FieldTableId::kEnterModeVdos, 6},
    {FieldTableId::kDisplayPortStatusVdo, 9},
    {FieldTableId::kAttentionVdos, 6},
    {FieldTableId::kDisplayPortConfigurationVdo, 5},
    {FieldTableId::kSourceCapabilitiesExtendedDataBlock, 39},
    {FieldTableId::kStatusDataBlockUfpDfp, 28},
    {FieldTableId::kStatusDataBlockCablePlug, 3},
    {FieldTableId::kGetBatteryCapDataBlock, 1},
    {FieldTableId::kGetBatteryStatusDataBlock, 1},
    {FieldTableId::kBatteryCapabilitiesDataBlock, 6},
    {FieldTableId::kGetManufacturerInfoDataBlock, 2},
    {FieldTableId::kManufacturerInfoDataBlock, 3},
    {FieldTableId::kSecurityRequestHeader, 2},
    {FieldTableId::kSecurityRequestRequestType81h, 2},
    {FieldTableId::kSecurityRequestRequestType82h, 4},
    {FieldTableId::kSecurityRequestRequestType83h, 3},
    {FieldTableId::kSecurityResponseHeader, 2},
    {FieldTableId::kSecurityResponseResponseType01h, 10},
    {FieldTableId::kSecurityResponseResponseType02h, 3},
    {FieldTableId::kSecurityResponseResponseType03h, 10},
    {FieldTableId::kSecurityResponseResponseType7Fh, 2},
    {FieldTableId::kFirmwareUpdateRequestHeader, 2},
    {FieldTableId::kFirmwareUpdateRequestRequestType82h, 4},
    {FieldTableId::kFirmwareUpdateRequestRequestType83h, 2},
    {FieldTableId::kFirmwareUpdateRequestRequestType84h, 2},
    {FieldTableId::kFirmwareUpdateRequestRequestTypeFFh, 2},
    {FieldTableId::kFirmwareUpdateResponseHeader, 2},
    {FieldTableId::kFirmwareUpdateResponseResponseType01h, 14},
    {FieldTableId::kFirmwareUpdateResponseResponseType02h, 3},
    {FieldTableId::kFirmwareUpdateResponseResponseType03h, 4},
    {FieldTableId::kFirmwareUpdateResponseResponseType05h, 3},
    {FieldTableId::kFirmwareUpdateResponseResponseType07h, 1},
    {FieldTableId::kFirmwareUpdateResponseResponseType7Fh, 3},
    {FieldTableId::kPpsStatusDataBlock, 3},
    {FieldTableId::kCountryInfoDataBlock, 4},
    {FieldTableId::kCountryCodesDataBlock, 24},
    {FieldTableId::kSinkCapabilitiesExtendedDataBlock, 35},
    {FieldTableId::kExtendedControlDataBlock, 2},
};

TEST(FieldTables, RowCountsPerTable)
{
    ASSERT_EQ(std::size(kExpectedRowCounts), kFieldTableCount);
    std::size_t total = 0;
    for (auto [id, count] : kExpectedRowCounts) {
        EXPECT_EQ(GetFieldTable(id).rows.size(), count) << GetFieldTable(id).title;
        total += GetFieldTable(id).rows.size();
    }
    EXPECT_EQ(total, 886u);
    std::size_t headerPowerData = 0;
    for (auto group : {HeaderFieldTables(), PowerFieldTables(), DataMessageFieldTables()})
        for (const FieldTable& table : group)
            headerPowerData += table.rows.size();
    EXPECT_EQ(headerPowerData, 351u);
}

// Entries per value list, by number from 1.
const std::size_t kExpectedEntryCounts[] = {
    13, 2, 4, 2, 24, 2, 2, 4, 1, 1,  // 1-10
    3, 1, 3, 1, 1, 1, 4, 3, 1, 1,  // 11-20
    4, 2, 3, 5, 3, 2, 2, 5, 4, 3,  // 21-30
    1, 1, 1, 5, 2, 2, 1, 2, 3, 2,  // 31-40
    4, 6, 2, 2, 1, 4, 4, 3, 4, 4,  // 41-50
    3, 4, 5, 2, 7, 2, 2, 1, 3, 4,  // 51-60
    4, 2, 4, 2, 2, 2, 2, 8, 2, 2,  // 61-70
    4, 3, 10, 2, 2, 7, 2, 2, 2, 2,  // 71-80
    2, 2, 2, 2, 2, 6, 7, 2, 2, 2,  // 81-90
    3, 2, 1, 2, 2, 2, 2, 2, 3, 2,  // 91-100
    2, 2, 2, 2, 2, 2, 4, 3, 3, 2,  // 101-110
    2, 2, 3, 1, 1, 1, 1, 2, 2, 4,  // 111-120
    7, 4, 2, 3, 3, 2, 3, 1, 1, 1,  // 121-130
    4, 4, 8, 1, 6, 2, 2, 1, 4, 5,  // 131-140
    13, 19, 8,  // 141-143
};

TEST(ValueLists, EntryCountsPerList)
{
    ASSERT_EQ(std::size(kExpectedEntryCounts), static_cast<std::size_t>(kValueListCount));
    std::size_t total = 0;
    for (int n = 1; n <= kValueListCount; ++n) {
        EXPECT_EQ(FindValueList(n)->entries.size(), kExpectedEntryCounts[n - 1]) << "value list " << n;
        total += FindValueList(n)->entries.size();
    }
    EXPECT_EQ(total, 457u);
}

std::string TableDump(FieldTableId id)
{
    std::ostringstream out;
    DumpFieldTable(out, GetFieldTable(id));
    return out.str();
}

std::string ListDump(int number)
{
    std::ostringstream out;
    const ValueList* list = FindValueList(number);
    if (list)
        DumpValueList(out, *list);
    return out.str();
}

std::vector<std::string> DumpLines()
{
    std::ostringstream out;
    DumpFieldTables(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The spot checks below are written out by hand from the layouts, field by
// field, independently of how the tables were entered.

TEST(FieldTableDump, FixedSupplyPdoSource)
{
    EXPECT_EQ(TableDump(FieldTableId::kFixedSupplyPdoSource),
              "table Fixed supply PDO, source\n"
              "row 30 2 8 Fixed supply\n"
              "row 29 1 - Dual-Role Power\n"
              "row 28 1 - USB Suspend Supported\n"
              "row 27 1 - Unconstrained Powered\n"
              "row 26 1 - USB Communications Capable\n"
              "row 25 1 - Dual-Role Data\n"
              "row 24 1 - Unchunked Extended Messages Supported\n"
              "row 23 1 - EPR Mode Capable\n"
              "row 22 1 - Reserved\n"
              "row 20 2 - Peak Current\n"
              "row 10 10 9 Voltage in 50mV units\n"
              "row 0 10 10 Maximum Current in 10mA units\n");
}

TEST(FieldTableDump, SopHeaderRevision30Extended)
{
    EXPECT_EQ(TableDump(FieldTableId::kSopHeaderRevision30Extended),
              "table SOP header, revision 3.0, extended\n"
              "row 0 5 * Message Type\n"
              "row 5 1 2 Port Data Role\n"
              "row 6 2 3 Specification Revision\n"
              "row 8 1 4 Port Power Role\n"
              "row 9 3 - MessageID\n"
              "row 12 3 - Number of Data Objects\n"
              "row 15 1 6 Extended\n"
              "row 16 9 - Data Size\n"
              "row 25 1 - Reserved\n"
              "row 26 1 - Request Chunk\n"
              "row 27 4 - Chunk Number\n"
              "row 31 1 - Chunked\n"
              "row 32 2080 - Extended Data\n");
}

TEST(FieldTableDump, ExtendedMessageHeaderKeepsItsOrder)
{
    EXPECT_EQ(TableDump(FieldTableId::kExtendedMessageHeader),
              "table Extended message header\n"
              "row 15 1 - Chunked\n"
              "row 11 4 - Chunk Number\n"
              "row 10 1 - Request Chunk\n"
              "row 0 9 - Data Size\n");
}

TEST(FieldTableDump, RdoForAnAvsApdo)
{
    EXPECT_EQ(TableDump(FieldTableId::kRdoAvsApdo),
              "table RDO for an AVS APDO\n"
              "row 28 4 - Object position\n"
              "row 27 1 - Reserved\n"
              "row 26 1 - Capability Mismatch\n"
              "row 25 1 - USB Communications Capable\n"
              "row 24 1 - No USB Suspend\n"
              "row 23 1 - Unchunked Extended Messages Supported\n"
              "row 22 1 - EPR Mode Capable\n"
              "row 21 1 - Reserved\n"
              "row 9 12 20 Output Voltage in 25mV units\n"
              "row 7 2 - Reserved\n"
              "row 0 7 15 Operating Current 50mA units\n");
}

TEST(FieldTableDump, SourceInformationDataObjects)
{
    EXPECT_EQ(TableDump(FieldTableId::kSourceInformationDataObjects),
              "table Source information data objects\n"
              "row 63 1 35 [SIDO2] Port Type\n"
              "row 62 1 36 [SIDO2] DPS Port\n"
              "row 50 12 - [SIDO2] Reserved\n"
              "row 41 9 37 [SIDO2] Port Maximum PDP\n"
              "row 32 9 37 [SIDO2] Port Guaranteed PDP\n"
              "row 31 1 35 Port Type\n"
              "row 24 7 - Reserved\n"
              "row 16 8 16 Port Maximum PDP\n"
              "row 8 8 16 Port Present PDP\n"
              "row 0 8 16 Port Reported PDP\n");
}

TEST(FieldTableDump, StructuredVdmHeaderEnterExitModeAndAttention)
{
    EXPECT_EQ(TableDump(FieldTableId::kStructuredVdmHeaderEnterExitModeAndAttention),
              "table Structured VDM header, Enter/Exit Mode and Attention\n"
              "row 16 16 39 Standard or Vendor ID (SVID)\n"
              "row 15 1 38 VDM Type\n"
              "row 13 2 43 Structured VDM Version (Major)\n"
              "row 11 2 44 Structured VDM Version (Minor)\n"
              "row 8 3 45 Object Position\n"
              "row 6 2 41 Command Type\n"
              "row 5 1 - Reserved\n"
              "row 0 5 42 Command\n");
}

TEST(FieldTableDump, ActiveCableVdoVdm10)
{
    EXPECT_EQ(TableDump(FieldTableId::kActiveCableVdoVdm10),
              "table Active cable VDO, VDM 1.0\n"
              "row 28 4 - HW Version\n"
              "row 24 4 - Firmware Version\n"
              "row 20 4 - Reserved\n"
              "row 18 2 71 USB Type-C plug to USB Type-A/B/C/Captive\n"
              "row 17 1 - Reserved\n"
              "row 13 4 73 Cable Latency\n"
              "row 11 2 74 Cable Termination Type\n"
              "row 10 1 62 SSTX1 Directionality Support\n"
              "row 9 1 62 SSTX2 Directionality Support\n"
              "row 8 1 62 SSRX1 Directionality Support\n"
              "row 7 1 62 SSRX2 Directionality Support\n"
              "row 5 2 70 VBUS Current Handling Capability\n"
              "row 4 1 - VBUS Through Cable\n"
              "row 3 1 - SOP\xE2\x80\x9D Controller Present\n"
              "row 0 3 72 USB SuperSpeed Signaling Support\n");
}

TEST(FieldTableDump, StatusDataBlockFromACablePlug)
{
    EXPECT_EQ(TableDump(FieldTableId::kStatusDataBlockCablePlug),
              "table Status data block from a cable plug\n"
              "row 9 7 - Flags (Reserved)\n"
              "row 8 1 - Flags (Thermal Shutdown\n"
              "row 0 8 124 Internal Temp\n");
}

TEST(FieldTableDump, SecurityResponseType03h)
{
    EXPECT_EQ(TableDump(FieldTableId::kSecurityResponseResponseType03h),
              "table Security_Response, response type 03h\n"
              "row 816 512 - Signature\n"
              "row 560 256 - Context Hash\n"
              "row 304 256 - Salt\n"
              "row 48 256 - CertChainHash\n"
              "row 40 8 - Reserved\n"
              "row 32 8 - Capabilities\n"
              "row 24 8 - MaxProtocolVersion\n"
              "row 16 8 - MinProtocolVersion\n"
              "row 8 8 - Param2\n"
              "row 0 8 - Param1\n");
}

TEST(FieldTableDump, FirmwareUpdateResponseType01h)
{
    EXPECT_EQ(TableDump(FieldTableId::kFirmwareUpdateResponseResponseType01h),
              "table Firmware_Update_Response, response type 01h\n"
              "row 152 8 - Flags4\n"
              "row 144 8 - Flags3\n"
              "row 136 8 - Flags2\n"
              "row 128 8 - Flags1\n"
              "row 120 8 - ImageBank\n"
              "row 104 16 - FWVersion4\n"
              "row 88 16 - FWVersion3\n"
              "row 72 16 - FWVersion2\n"
              "row 56 16 - FWVersion1\n"
              "row 48 8 - SiVersion\n"
              "row 40 8 - HWVersion\n"
              "row 24 16 - PID\n"
              "row 8 16 - VID\n"
              "row 0 8 - Status\n");
}

TEST(FieldTableDump, ValueLists)
{
    EXPECT_EQ(ListDump(9), "list 9\nentry 00000000 00000000 50 %d [mV]\n");
    EXPECT_EQ(ListDump(22),
              "list 22\n"
              "entry FFFFFFFF 0000FFFF 1 Battery's SoC unknown\n"
              "entry 00000000 00000000 100 Battery's SoC %d [mWH] increments\n");
    EXPECT_EQ(ListDump(39),
              "list 39\n"
              "entry FFFFFFFF 0000FF00 1 Standard ID\n"
              "entry FFFFFFFF 0000FF01 1 VESA/DisplayPort\n"
              "entry FFFFFFFF 00008087 1 Intel/TBT3\n");
    EXPECT_EQ(ListDump(86),
              "list 86\n"
              "entry FFFFFFFF 00000000 1 Pin Assignments are not supported\n"
              "entry 00000001 00000001 1 Pin Assignment A\n"
              "entry 00000002 00000002 1 Pin Assignment B\n"
              "entry 00000004 00000004 1 Pin Assignment C\n"
              "entry 00000008 00000008 1 Pin Assignment D\n"
              "entry 00000010 00000010 1 Pin Assignment E\n");
    EXPECT_EQ(ListDump(118),
              "list 118\n"
              "entry FFFFFFFF 00000000 1 25%% IoC (default)\n"
              "entry FFFFFFFF 00000001 1 90%% IoC\n");
    EXPECT_EQ(ListDump(124),
              "list 124\n"
              "entry FFFFFFFF 00000000 1 feature not supported\n"
              "entry FFFFFFFF 00000001 1 temperature is less than 2 degree Celsius\n"
              "entry 00000000 00000000 1 %d [degree Celsius]\n");
    EXPECT_EQ(ListDump(128), "list 128\nentry FFFFFFFF 00000001 1 USB Type-C Authentication  Protocol Version 1.0\n");
    // Country_Codes (14) is stored before Country_Info (13).
    EXPECT_EQ(ListDump(142),
              "list 142\n"
              "entry FFFFFFFF 00000001 1 Source_Capabilities_Extended\n"
              "entry FFFFFFFF 00000002 1 Status\n"
              "entry FFFFFFFF 00000003 1 Get_Battery_Cap\n"
              "entry FFFFFFFF 00000004 1 Get_Battery_Status\n"
              "entry FFFFFFFF 00000005 1 Battery_Capabilities\n"
              "entry FFFFFFFF 00000006 1 Get_Manufacturer_Info\n"
              "entry FFFFFFFF 00000007 1 Manufacturer_Info\n"
              "entry FFFFFFFF 00000008 1 Security_Request\n"
              "entry FFFFFFFF 00000009 1 Security_Response\n"
              "entry FFFFFFFF 0000000A 1 Firmware_Update_Request\n"
              "entry FFFFFFFF 0000000B 1 Firmware_Update_Response\n"
              "entry FFFFFFFF 0000000C 1 PPS_Status\n"
              "entry FFFFFFFF 0000000E 1 Country_Codes\n"
              "entry FFFFFFFF 0000000D 1 Country_Info\n"
              "entry FFFFFFFF 0000000F 1 Sink_Capabilities_Extended\n"
              "entry FFFFFFFF 00000010 1 Extended_Control\n"
              "entry FFFFFFFF 00000011 1 EPR_Source_Capabilities\n"
              "entry FFFFFFFF 00000012 1 EPR_Sink_Capabilities\n"
              "entry FFFFFFFF 0000001E 1 Vendor_Defined_Extended\n");
}

// The whole dump: every table in id order, then every list by number, one
// line per item.
TEST(FieldTableDump, WholeDumpOrder)
{
    const std::vector<std::string> lines = DumpLines();
    ASSERT_EQ(lines.size(), 112u + 886u + 143u + 457u);
    std::size_t line = 0;
    for (std::size_t i = 0; i < kFieldTableCount; ++i) {
        const FieldTable& table = FieldTableAt(i);
        ASSERT_EQ(lines[line++], "table " + std::string(table.title));
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            ASSERT_TRUE(StartsWith(lines[line++], "row ")) << table.title;
    }
    for (int n = 1; n <= kValueListCount; ++n) {
        ASSERT_EQ(lines[line++], "list " + std::to_string(n));
        for (std::size_t e = 0; e < FindValueList(n)->entries.size(); ++e)
            ASSERT_TRUE(StartsWith(lines[line++], "entry ")) << n;
    }
    EXPECT_EQ(line, lines.size());
    EXPECT_EQ(lines.front(), "table SOP header, revision 1.0 or 2.0");
    EXPECT_EQ(lines[1], "row 0 4 * Message Type");
    EXPECT_EQ(lines.back(), "entry FFFFFFFF 00000011 1 DisplayPort Configure");
}

// The dump as a whole was compared line by line with the layouts it was typed
// from; this digest (64-bit FNV-1a, 1598 lines, 57508 bytes) stands for that
// reviewed text. A change to any table or list must be compared again and the
// digest renewed with it.
TEST(FieldTableDump, MatchesTheReviewedDump)
{
    std::ostringstream out;
    DumpFieldTables(out);
    const std::string dump = out.str();
    uint64_t hash = 0xCBF29CE484222325u;
    for (unsigned char c : dump) {
        hash ^= c;
        hash *= 0x100000001B3u;
    }
    EXPECT_EQ(dump.size(), 57508u);
    EXPECT_EQ(hash, 0x003482A9EDF0FB98u);
}

}  // namespace
}  // namespace kovaro
