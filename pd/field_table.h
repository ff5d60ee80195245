#pragma once
// The static field tables and value lists behind the field list: one table per
// structure (a header, a PDO, RDO or VDO of one kind, an extended data block),
// and numbered value lists that turn a field value into a text.
//
// Everything here is constant data, shared by every thread. The two rows whose
// value list depends on the message (the header's Message Type and the
// structured VDM header's Command) are resolved by the segment builder, which
// keeps its choice beside the segment instead of writing into these tables.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kovaro {

// FieldRow::valueList: a value list number (1 and up), or one of these.
inline constexpr int kNoValueList = 0;
inline constexpr int kPerMessageValueList = -1;

struct FieldRow {
    int32_t bitOffset;  // relative to the segment base
    int32_t bitLength;  // 1 to 2080
    int32_t valueList;  // number, kNoValueList or kPerMessageValueList
    std::string_view name;

    constexpr bool HasValueList() const { return valueList > 0; }
    constexpr bool ValueListPerMessage() const { return valueList == kPerMessageValueList; }
};

// One constant per table, in the order the tables are kept and dumped.
enum class FieldTableId : uint16_t {
    // Message header and extended header
    kSopHeaderRevision10Or20,
    kSopHeaderRevision30,
    kSopHeaderRevision30Extended,
    kCableHeaderRevision10Or20,
    kCableHeaderRevision30,
    kCableHeaderRevision30Extended,
    kExtendedMessageHeader,
    // Power data objects of a source
    kFixedSupplyPdoSource,
    kFixedSupplyPdoSourceRevision2,
    kBatteryPdoSource,
    kVariableSupplyPdoSource,
    kSprPpsApdoSource,
    kEprAvsApdoSource,
    kSprAvsApdoSource,
    kUnknownApdoSource,
    // Power data objects of a sink
    kFixedSupplyPdoSink,
    kFixedSupplyPdoSinkRevision2,
    kBatteryPdoSink,
    kVariableSupplyPdoSink,
    kSprPpsApdoSink,
    kEprAvsApdoSink,
    kSprAvsApdoSink,
    kUnknownApdoSink,
    // Request data objects
    kRdoFixedOrVariableSupply,
    kRdoFixedOrVariableSupplyRevision2,
    kRdoFixedOrVariableSupplyGiveBack,
    kRdoFixedOrVariableSupplyGiveBackRevision2,
    kRdoBatterySupply,
    kRdoBatterySupplyRevision2,
    kRdoBatterySupplyGiveBack,
    kRdoBatterySupplyGiveBackRevision2,
    kRdoSprPpsApdo,
    kRdoAvsApdo,
    kRdoUnknownApdo,
    kEprRequestFewerThanTwoDataObjects,
    // Other data messages
    kBistDataObject,
    kBatteryStatusDataObject,
    kAlertDataObject,
    kCountryCodeDataObject,
    kEnterUsbDataObject,
    kEprModeDataObject,
    kSourceInformationDataObjects,
    kRevisionDataObject,
    // VDM headers
    kUnstructuredVdmHeader,
    kStructuredVdmHeaderVersion10,
    kStructuredVdmHeaderEnterExitModeAndAttention,
    kStructuredVdmHeader,
    // Discover Identity
    kIdHeaderVdoUfpDfp,
    kIdHeaderVdoUfpDfpVdm10,
    kIdHeaderVdoCablePlug,
    kIdHeaderVdoCablePlugVdm10,
    kCertStatVdo,
    kProductVdo,
    kUfpVdoFirstLayout,
    kUfpVdoSecondLayout,
    kUfpVdoThirdLayout,
    kUfpVdo2,
    kDfpVdoFirstLayout,
    kDfpVdoSecondLayout,
    kDfpVdoThirdLayout,
    kAlternateModeAdapterVdo,
    kAlternateModeAdapterVdoVdm10,
    kVconnPoweredDeviceVdo,
    kPassiveCableVdo,
    kPassiveCableVdoVdm10,
    kActiveCableVdo1,
    kActiveCableVdo2,
    kActiveCableVdoVdm10,
    // Other structured VDM commands
    kDiscoverSvidsVdos,
    kDisplayPortCapabilitiesVdo,
    kTbt3DiscoverModesVdoUfpDfp,
    kTbt3DiscoverModesVdoCablePlug,
    kDiscoverModesVdos,
    kTbt3EnterModeVdo,
    kEnterModeVdos,
    kDisplayPortStatusVdo,
    kAttentionVdos,
    kDisplayPortConfigurationVdo,
    // Extended message data blocks
    kSourceCapabilitiesExtendedDataBlock,
    kStatusDataBlockUfpDfp,
    kStatusDataBlockCablePlug,
    kGetBatteryCapDataBlock,
    kGetBatteryStatusDataBlock,
    kBatteryCapabilitiesDataBlock,
    kGetManufacturerInfoDataBlock,
    kManufacturerInfoDataBlock,
    kSecurityRequestHeader,
    kSecurityRequestRequestType81h,
    kSecurityRequestRequestType82h,
    kSecurityRequestRequestType83h,
    kSecurityResponseHeader,
    kSecurityResponseResponseType01h,
    kSecurityResponseResponseType02h,
    kSecurityResponseResponseType03h,
    kSecurityResponseResponseType7Fh,
    kFirmwareUpdateRequestHeader,
    kFirmwareUpdateRequestRequestType82h,
    kFirmwareUpdateRequestRequestType83h,
    kFirmwareUpdateRequestRequestType84h,
    kFirmwareUpdateRequestRequestTypeFFh,
    kFirmwareUpdateResponseHeader,
    kFirmwareUpdateResponseResponseType01h,
    kFirmwareUpdateResponseResponseType02h,
    kFirmwareUpdateResponseResponseType03h,
    kFirmwareUpdateResponseResponseType05h,
    kFirmwareUpdateResponseResponseType07h,
    kFirmwareUpdateResponseResponseType7Fh,
    kPpsStatusDataBlock,
    kCountryInfoDataBlock,
    kCountryCodesDataBlock,
    kSinkCapabilitiesExtendedDataBlock,
    kExtendedControlDataBlock,

    kCount
};

inline constexpr std::size_t kFieldTableCount = static_cast<std::size_t>(FieldTableId::kCount);

struct FieldTable {
    FieldTableId id;
    std::string_view title;      // as the decoder names it, e.g. "Fixed supply PDO, source"
    std::string_view condition;  // when it applies, in short; the decoder's rule decides
    std::span<const FieldRow> rows;

    // The sum of the rows' lengths, not the span between lowest and highest bit.
    constexpr int32_t TotalBits() const
    {
        int32_t bits = 0;
        for (const FieldRow& row : rows)
            bits += row.bitLength;
        return bits;
    }
};

// The tables by kind of structure, each in its stored order; together, in this
// order, they are the tables in FieldTableId order.
std::span<const FieldTable> HeaderFieldTables();       // message headers, extended message header
std::span<const FieldTable> PowerFieldTables();        // source and sink PDOs, RDOs
std::span<const FieldTable> DataMessageFieldTables();  // data objects of the other data messages
std::span<const FieldTable> VdmFieldTables();          // VDM headers and VDOs
std::span<const FieldTable> ExtendedFieldTables();     // extended message data blocks

const FieldTable& GetFieldTable(FieldTableId id);
// The table at position index (0 to kFieldTableCount - 1) in FieldTableId order.
const FieldTable& FieldTableAt(std::size_t index);
// By exact title; nullptr when no table has it.
const FieldTable* FindFieldTable(std::string_view title);

// Value lists

struct ValueListEntry {
    uint32_t mask;
    uint32_t value;  // matches when (field value & mask) == value
    int32_t multiplier;
    std::string_view text;  // a plain text, or a format with one integer placeholder
};

struct ValueList {
    int number;
    std::span<const ValueListEntry> entries;
};

inline constexpr int kValueListCount = 143;

// The lists the segment builder puts on the per-message rows.
inline constexpr int kControlTypesRev20ValueList = 1;
inline constexpr int kControlTypesRev30ValueList = 5;
inline constexpr int kDataTypesRev20ValueList = 140;
inline constexpr int kDataTypesRev30ValueList = 141;
inline constexpr int kExtendedTypesValueList = 142;
inline constexpr int kVdmCommandValueList = 42;
inline constexpr int kDisplayPortVdmCommandValueList = 143;

// Every list, in number order (list n at index n - 1).
std::span<const ValueList> AllValueLists();
// nullptr for a number without a list (0, negative, above kValueListCount).
const ValueList* FindValueList(int number);

// Shorthands for writing the tables down as they are listed: a field by its
// first and last bit, value list entries by their kind.
namespace field_data {

constexpr FieldRow Bits(int32_t first, int32_t last, std::string_view name, int32_t valueList = kNoValueList)
{
    return FieldRow{first, last - first + 1, valueList, name};
}

constexpr FieldRow Bit(int32_t bit, std::string_view name, int32_t valueList = kNoValueList)
{
    return FieldRow{bit, 1, valueList, name};
}

inline constexpr int32_t kPerMessage = kPerMessageValueList;

// Names one value of the whole field.
constexpr ValueListEntry Is(uint32_t value, std::string_view text, int32_t multiplier = 1)
{
    return ValueListEntry{0xFFFFFFFFu, value, multiplier, text};
}

// Matches every value; the text formats the value times the multiplier.
constexpr ValueListEntry AnyValue(std::string_view text, int32_t multiplier)
{
    return ValueListEntry{0, 0, multiplier, text};
}

// Matches when all bits of mask are set.
constexpr ValueListEntry BitsSet(uint32_t mask, std::string_view text)
{
    return ValueListEntry{mask, mask, 1, text};
}

// True when the tables carry consecutive ids starting at first: each group of
// tables proves at compile time that it sits where FieldTableId says.
constexpr bool TablesInIdOrder(std::span<const FieldTable> tables, FieldTableId first)
{
    auto expected = static_cast<std::size_t>(first);
    for (const FieldTable& table : tables) {
        if (static_cast<std::size_t>(table.id) != expected)
            return false;
        ++expected;
    }
    return true;
}

}  // namespace field_data

}  // namespace kovaro
