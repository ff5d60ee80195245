#include "pd/field_segments.h"

#include <initializer_list>
#include <utility>

#include "pd/field_decoder.h"
#include "pd/message_header.h"
#include "pd/message_types.h"
#include "pd/ordered_set.h"

namespace kovaro {

int32_t FieldSegment::ValueListOf(const FieldRow& row) const
{
    if (&row == messageRow)
        return messageRowList;
    return row.HasValueList() ? row.valueList : kNoValueList;
}

const ValueList* FieldSegment::ValueListFor(const FieldRow& row) const { return FindValueList(ValueListOf(row)); }

const FieldRow* FieldSegment::RowAt(int32_t offset) const
{
    if (!table)
        return nullptr;
    for (const FieldRow& row : table->rows)
        if (row.bitOffset == offset)
            return &row;
    return nullptr;
}

void FieldSegments::Add(int32_t base, const FieldTable* table)
{
    if (count_ == segments_.size())
        return;
    segments_[count_++] = FieldSegment{base, table ? table->TotalBits() : 0, table, nullptr, kNoValueList};
}

void FieldSegments::Add(int32_t base, FieldTableId id) { Add(base, &GetFieldTable(id)); }

void FieldSegments::SetMessageRowList(const FieldRow* row, int32_t valueList)
{
    if (count_ == 0 || !row)
        return;
    segments_[count_ - 1].messageRow = row;
    segments_[count_ - 1].messageRowList = valueList;
}

void FieldSegments::Clear(bool blockMode)
{
    count_ = 0;
    blockMode_ = blockMode;
}

namespace {

// Bits of a data object at base 16 + 32(n - 1) in the message.
constexpr int32_t kHeaderBits = 16;
constexpr int32_t kObjectBits = 32;
constexpr int32_t ObjectBase(int n) { return kHeaderBits + kObjectBits * (n - 1); }
// Extended data follows the message header and the extended header.
constexpr int32_t kExtendedDataBase = 32;
// The tables chosen by a request or response type follow their two-byte header.
constexpr int32_t kTypedTableOffset = 16;
constexpr int kCapabilitiesSegments = 7;
constexpr int kEprCapabilitiesSegments = 13;

// Power data objects: B31-30 give the supply type, B29-28 the kind of APDO.
enum class PdoKind { kFixed, kBattery, kVariable, kSprPps, kEprAvs, kSprAvs, kUnknownApdo };

constexpr PdoKind KindOf(uint32_t pdo)
{
    switch (pdo >> 30) {
    case 0:
        return PdoKind::kFixed;
    case 1:
        return PdoKind::kBattery;
    case 2:
        return PdoKind::kVariable;
    default:
        break;
    }
    switch ((pdo >> 28) & 0x3) {
    case 0:
        return PdoKind::kSprPps;
    case 1:
        return PdoKind::kEprAvs;
    case 2:
        return PdoKind::kSprAvs;
    default:
        return PdoKind::kUnknownApdo;
    }
}

enum class PowerRole { kSource, kSink };

FieldTableId PdoTable(uint32_t pdo, PowerRole role, bool fixedRevision2)
{
    const bool source = role == PowerRole::kSource;
    switch (KindOf(pdo)) {
    case PdoKind::kFixed:
        if (fixedRevision2)
            return source ? FieldTableId::kFixedSupplyPdoSourceRevision2 : FieldTableId::kFixedSupplyPdoSinkRevision2;
        return source ? FieldTableId::kFixedSupplyPdoSource : FieldTableId::kFixedSupplyPdoSink;
    case PdoKind::kBattery:
        return source ? FieldTableId::kBatteryPdoSource : FieldTableId::kBatteryPdoSink;
    case PdoKind::kVariable:
        return source ? FieldTableId::kVariableSupplyPdoSource : FieldTableId::kVariableSupplyPdoSink;
    case PdoKind::kSprPps:
        return source ? FieldTableId::kSprPpsApdoSource : FieldTableId::kSprPpsApdoSink;
    case PdoKind::kEprAvs:
        return source ? FieldTableId::kEprAvsApdoSource : FieldTableId::kEprAvsApdoSink;
    case PdoKind::kSprAvs:
        return source ? FieldTableId::kSprAvsApdoSource : FieldTableId::kSprAvsApdoSink;
    case PdoKind::kUnknownApdo:
        break;
    }
    return source ? FieldTableId::kUnknownApdoSource : FieldTableId::kUnknownApdoSink;
}

constexpr uint32_t kRdoGiveBack = 1u << 27;
constexpr unsigned RdoObjectPosition(uint32_t rdo) { return rdo >> 28; }

// The request data object's layout follows the PDO it selects.
FieldTableId RdoTable(uint32_t selectedPdo, bool giveBack, bool revision30)
{
    switch (KindOf(selectedPdo)) {
    case PdoKind::kFixed:
    case PdoKind::kVariable:
        if (giveBack)
            return revision30 ? FieldTableId::kRdoFixedOrVariableSupplyGiveBack
                              : FieldTableId::kRdoFixedOrVariableSupplyGiveBackRevision2;
        return revision30 ? FieldTableId::kRdoFixedOrVariableSupply : FieldTableId::kRdoFixedOrVariableSupplyRevision2;
    case PdoKind::kBattery:
        if (giveBack)
            return revision30 ? FieldTableId::kRdoBatterySupplyGiveBack : FieldTableId::kRdoBatterySupplyGiveBackRevision2;
        return revision30 ? FieldTableId::kRdoBatterySupply : FieldTableId::kRdoBatterySupplyRevision2;
    case PdoKind::kSprPps:
        return FieldTableId::kRdoSprPpsApdo;
    case PdoKind::kEprAvs:
    case PdoKind::kSprAvs:
        return FieldTableId::kRdoAvsApdo;
    case PdoKind::kUnknownApdo:
        break;
    }
    return FieldTableId::kRdoUnknownApdo;
}

// ---- VDM header and Discover Identity fields
constexpr uint32_t kVdmStructured = 1u << 15;
constexpr unsigned VdmSvid(uint32_t vdmHeader) { return vdmHeader >> 16; }
constexpr unsigned VdmVersion(uint32_t vdmHeader) { return (vdmHeader >> 13) & 0x3; }
constexpr unsigned VdmCommand(uint32_t vdmHeader) { return vdmHeader & 0x1F; }
constexpr unsigned kSvidDisplayPort = 0xFF01;
constexpr unsigned kSvidThunderbolt = 0x8087;

enum VdmCommandCode : unsigned {
    kVdmDiscoverIdentity = 1,
    kVdmDiscoverSvids = 2,
    kVdmDiscoverModes = 3,
    kVdmEnterMode = 4,
    kVdmExitMode = 5,
    kVdmAttention = 6,
    kVdmDisplayPortStatusUpdate = 16,
    kVdmDisplayPortConfigure = 17,
};

constexpr unsigned IdHeaderUfpProductType(uint32_t idHeader) { return (idHeader >> 27) & 0x7; }
constexpr unsigned IdHeaderDfpProductType(uint32_t idHeader) { return (idHeader >> 23) & 0x7; }
// The version field of a UFP or DFP VDO (B31-28) tells its layout.
constexpr unsigned VdoVersion(uint32_t vdo) { return vdo >> 28; }

constexpr bool IsUfpHubOrPeripheral(unsigned type) { return type == 1 || type == 2; }
constexpr bool IsDfpProductType(unsigned type) { return type >= 1 && type <= 3; }
constexpr unsigned kUfpAlternateModeAdapter = 5;
constexpr unsigned kUfpVconnPoweredDevice = 6;
constexpr unsigned kCablePassive = 3;
constexpr unsigned kCableActive = 4;

FieldTableId UfpVdoTable(uint32_t vdo)
{
    const unsigned version = VdoVersion(vdo);
    if (version == 0)
        return FieldTableId::kUfpVdoFirstLayout;
    return version < 3 ? FieldTableId::kUfpVdoSecondLayout : FieldTableId::kUfpVdoThirdLayout;
}

FieldTableId DfpVdoTable(uint32_t vdo)
{
    const unsigned version = VdoVersion(vdo);
    if (version == 0)
        return FieldTableId::kDfpVdoFirstLayout;
    return version == 1 ? FieldTableId::kDfpVdoSecondLayout : FieldTableId::kDfpVdoThirdLayout;
}

class Builder {
public:
    Builder(const CCCPacket& packet, bool blockMode, FieldSegments& out)
        : packet_(packet), header_(messageHeader(packet)), data_(blockMode ? ShownData::Block(packet) : ShownData::Message(packet)),
          out_(out)
    {
        out_.Clear(blockMode);
    }

    void BuildMessage()
    {
        const bool sopOrCable = packet_.orderedSet == kOsSop || packet_.orderedSet == kOsSopPrime ||
                                packet_.orderedSet == kOsSopDoublePrime;
        const bool extended = IsExtendedMessage(packet_);
        if (sopOrCable)
            AddHeader(extended);
        else
            out_.Add(0, static_cast<const FieldTable*>(nullptr));

        if (extended) {
            // The extended header rows belong to the three message kinds
            // whose headers are known; a debug packet's data still gets its
            // own tables.
            if (sopOrCable)
                out_.Add(16, FieldTableId::kExtendedMessageHeader);
            const bool reassembled = packet_.extBuffer && packet_.extChunkLength != 0;
            if (!reassembled)
                AddExtendedData(kExtendedDataBase);
        } else if (IsDataMessage(packet_)) {
            AddDataMessage();
        }
    }

    void BuildBlock()
    {
        if (IsExtendedMessage(packet_))
            AddExtendedData(0);
    }

private:
    unsigned Revision() const { return HeaderRevision(header_); }
    bool Revision30() const { return HeaderRevision30OrLater(header_); }
    unsigned ObjectCount() const { return HeaderObjectCount(header_); }
    // Data object n of the message, counted from 1.
    uint32_t Object(int n) const { return data_.Value(ObjectBase(n), kObjectBits); }

    void AddHeader(bool extended)
    {
        FieldTableId id;
        if (packet_.orderedSet == kOsSop) {
            if (!Revision30())
                id = FieldTableId::kSopHeaderRevision10Or20;
            else
                id = extended ? FieldTableId::kSopHeaderRevision30Extended : FieldTableId::kSopHeaderRevision30;
        } else {
            if (!Revision30())
                id = FieldTableId::kCableHeaderRevision10Or20;
            else
                id = (header_ & kHeaderExtended) ? FieldTableId::kCableHeaderRevision30Extended
                                                 : FieldTableId::kCableHeaderRevision30;
        }
        const FieldTable& table = GetFieldTable(id);
        out_.Add(0, &table);

        int32_t list;
        if (extended)
            list = kExtendedTypesValueList;
        else if (ObjectCount() == 0)
            list = Revision30() ? kControlTypesRev30ValueList : kControlTypesRev20ValueList;
        else
            list = Revision30() ? kDataTypesRev30ValueList : kDataTypesRev20ValueList;
        for (const FieldRow& row : table.rows)
            if (row.ValueListPerMessage())
                out_.SetMessageRowList(&row, list);
    }

    void AddPdos(int32_t base, int count, PowerRole role, bool fixedRevision2)
    {
        for (int k = 0; k < count; ++k) {
            const int32_t at = base + kObjectBits * k;
            out_.Add(at, PdoTable(data_.Value(at, kObjectBits), role, fixedRevision2));
        }
    }

    // Byte 1 of the data (the request or response type) picks the table behind
    // the header.
    void AddTyped(int32_t d, FieldTableId header, std::initializer_list<std::pair<uint8_t, FieldTableId>> byType)
    {
        out_.Add(d, header);
        const uint32_t type = data_.Value(d + 8, 8);
        for (const auto& [value, id] : byType) {
            if (type == value) {
                out_.Add(d + kTypedTableOffset, id);
                return;
            }
        }
    }

    void AddExtendedData(int32_t d)
    {
        using Id = FieldTableId;
        switch (MessageTypeCode(packet_)) {
        case kExtSourceCapabilitiesExtended:
            out_.Add(d, Id::kSourceCapabilitiesExtendedDataBlock);
            break;
        case kExtStatus:
            if (packet_.orderedSet == kOsSop)
                out_.Add(d, Id::kStatusDataBlockUfpDfp);
            else if (packet_.orderedSet == kOsSopPrime || packet_.orderedSet == kOsSopDoublePrime)
                out_.Add(d, Id::kStatusDataBlockCablePlug);
            break;
        case kExtGetBatteryCap:
            out_.Add(d, Id::kGetBatteryCapDataBlock);
            break;
        case kExtGetBatteryStatus:
            out_.Add(d, Id::kGetBatteryStatusDataBlock);
            break;
        case kExtBatteryCapabilities:
            out_.Add(d, Id::kBatteryCapabilitiesDataBlock);
            break;
        case kExtGetManufacturerInfo:
            out_.Add(d, Id::kGetManufacturerInfoDataBlock);
            break;
        case kExtManufacturerInfo:
            out_.Add(d, Id::kManufacturerInfoDataBlock);
            break;
        case kExtSecurityRequest:
            AddTyped(d, Id::kSecurityRequestHeader,
                     {{0x81, Id::kSecurityRequestRequestType81h},
                      {0x82, Id::kSecurityRequestRequestType82h},
                      {0x83, Id::kSecurityRequestRequestType83h}});
            break;
        case kExtSecurityResponse:
            AddTyped(d, Id::kSecurityResponseHeader,
                     {{0x01, Id::kSecurityResponseResponseType01h},
                      {0x02, Id::kSecurityResponseResponseType02h},
                      {0x03, Id::kSecurityResponseResponseType03h},
                      {0x7F, Id::kSecurityResponseResponseType7Fh}});
            break;
        case kExtFirmwareUpdateRequest:
            AddTyped(d, Id::kFirmwareUpdateRequestHeader,
                     {{0x82, Id::kFirmwareUpdateRequestRequestType82h},
                      {0x83, Id::kFirmwareUpdateRequestRequestType83h},
                      {0x84, Id::kFirmwareUpdateRequestRequestType84h},
                      {0xFF, Id::kFirmwareUpdateRequestRequestTypeFFh}});
            break;
        case kExtFirmwareUpdateResponse:
            AddTyped(d, Id::kFirmwareUpdateResponseHeader,
                     {{0x01, Id::kFirmwareUpdateResponseResponseType01h},
                      {0x02, Id::kFirmwareUpdateResponseResponseType02h},
                      {0x03, Id::kFirmwareUpdateResponseResponseType03h},
                      {0x05, Id::kFirmwareUpdateResponseResponseType05h},
                      {0x07, Id::kFirmwareUpdateResponseResponseType07h},
                      {0x7F, Id::kFirmwareUpdateResponseResponseType7Fh}});
            break;
        case kExtPpsStatus:
            out_.Add(d, Id::kPpsStatusDataBlock);
            break;
        case kExtCountryInfo:
            out_.Add(d, Id::kCountryInfoDataBlock);
            break;
        case kExtCountryCodes:
            out_.Add(d, Id::kCountryCodesDataBlock);
            break;
        case kExtSinkCapabilitiesExtended:
            out_.Add(d, Id::kSinkCapabilitiesExtendedDataBlock);
            break;
        case kExtExtendedControl:
            out_.Add(d, Id::kExtendedControlDataBlock);
            break;
        case kExtEprSourceCapabilities:
            AddPdos(d, kEprCapabilitiesSegments, PowerRole::kSource, false);
            break;
        case kExtEprSinkCapabilities:
            AddPdos(d, kEprCapabilitiesSegments, PowerRole::kSink, false);
            break;
        case kExtVendorDefinedExtended:
            out_.Add(d, Id::kUnstructuredVdmHeader);
            break;
        default:
            break;
        }
    }

    void AddDataMessage()
    {
        using Id = FieldTableId;
        switch (MessageTypeCode(packet_)) {
        case kDataSourceCapabilities:
            AddPdos(ObjectBase(1), kCapabilitiesSegments, PowerRole::kSource, !Revision30());
            break;
        case kDataRequest:
            AddRequest();
            break;
        case kDataBist:
            out_.Add(ObjectBase(1), Id::kBistDataObject);
            break;
        case kDataSinkCapabilities:
            AddPdos(ObjectBase(1), kCapabilitiesSegments, PowerRole::kSink, !Revision30());
            break;
        case kDataBatteryStatus:
            out_.Add(ObjectBase(1), Id::kBatteryStatusDataObject);
            break;
        case kDataAlert:
            out_.Add(ObjectBase(1), Id::kAlertDataObject);
            break;
        case kDataGetCountryInfo:
            out_.Add(ObjectBase(1), Id::kCountryCodeDataObject);
            break;
        case kDataEnterUsb:
            out_.Add(ObjectBase(1), Id::kEnterUsbDataObject);
            break;
        case kDataEprRequest:
            AddEprRequest();
            break;
        case kDataEprMode:
            out_.Add(ObjectBase(1), Id::kEprModeDataObject);
            break;
        case kDataSourceInfo:
            out_.Add(ObjectBase(1), Id::kSourceInformationDataObjects);
            break;
        case kDataRevision:
            out_.Add(ObjectBase(1), Id::kRevisionDataObject);
            break;
        case kDataVendorDefined:
            AddVdm();
            break;
        default:
            break;
        }
    }

    // Without the capabilities it answers, a request cannot be read: its
    // layout depends on the PDO it selects.
    void AddRequest()
    {
        const CCCPacket* caps = packet_.requestedCaps;
        if (!caps)
            return;
        const uint32_t rdo = Object(1);
        const unsigned position = RdoObjectPosition(rdo);
        if (position < 1 || position > HeaderObjectCount(messageHeader(*caps)))
            return;
        const uint32_t pdo = ShownData::Message(*caps).Value(ObjectBase(int(position)), kObjectBits);
        out_.Add(ObjectBase(1), RdoTable(pdo, (rdo & kRdoGiveBack) != 0, Revision30()));
    }

    // An EPR_Request carries a copy of the PDO it selects as its second object.
    void AddEprRequest()
    {
        if (ObjectCount() < 2) {
            out_.Add(ObjectBase(1), FieldTableId::kEprRequestFewerThanTwoDataObjects);
            return;
        }
        const uint32_t rdo = Object(1);
        const uint32_t pdo = Object(2);
        out_.Add(ObjectBase(1), RdoTable(pdo, (rdo & kRdoGiveBack) != 0, true));
        out_.Add(ObjectBase(2), PdoTable(pdo, PowerRole::kSource, false));
    }

    void AddVdm()
    {
        using Id = FieldTableId;
        const uint32_t vdmHeader = Object(1);
        if (!(vdmHeader & kVdmStructured)) {
            out_.Add(ObjectBase(1), Id::kUnstructuredVdmHeader);
            return;
        }
        const unsigned command = VdmCommand(vdmHeader);
        const unsigned svid = VdmSvid(vdmHeader);
        const bool vdm10 = VdmVersion(vdmHeader) == 0;
        Id id;
        if (vdm10)
            id = Id::kStructuredVdmHeaderVersion10;
        else if (command == kVdmEnterMode || command == kVdmExitMode || command == kVdmAttention)
            id = Id::kStructuredVdmHeaderEnterExitModeAndAttention;
        else
            id = Id::kStructuredVdmHeader;
        const FieldTable& table = GetFieldTable(id);
        out_.Add(ObjectBase(1), &table);
        const int32_t commandList = svid == kSvidDisplayPort ? kDisplayPortVdmCommandValueList : kVdmCommandValueList;
        for (const FieldRow& row : table.rows)
            if (row.name == "Command")
                out_.SetMessageRowList(&row, commandList);

        const bool sop = packet_.orderedSet == kOsSop;
        const bool twoOrMore = ObjectCount() >= 2;
        switch (command) {
        case kVdmDiscoverIdentity:
            AddDiscoverIdentity(vdm10);
            break;
        case kVdmDiscoverSvids:
            out_.Add(ObjectBase(2), Id::kDiscoverSvidsVdos);
            break;
        case kVdmDiscoverModes:
            if (svid == kSvidDisplayPort) {
                for (int n = 2; n <= 7; ++n)
                    out_.Add(ObjectBase(n), Id::kDisplayPortCapabilitiesVdo);
            } else if (svid == kSvidThunderbolt) {
                out_.Add(ObjectBase(2), sop ? Id::kTbt3DiscoverModesVdoUfpDfp : Id::kTbt3DiscoverModesVdoCablePlug);
            } else {
                out_.Add(ObjectBase(2), Id::kDiscoverModesVdos);
            }
            break;
        case kVdmEnterMode:
            if (twoOrMore)
                out_.Add(ObjectBase(2), svid == kSvidThunderbolt ? Id::kTbt3EnterModeVdo : Id::kEnterModeVdos);
            break;
        case kVdmAttention:
            if (twoOrMore)
                out_.Add(ObjectBase(2), svid == kSvidDisplayPort ? Id::kDisplayPortStatusVdo : Id::kAttentionVdos);
            break;
        case kVdmDisplayPortStatusUpdate:
            if (svid == kSvidDisplayPort && twoOrMore)
                out_.Add(ObjectBase(2), Id::kDisplayPortStatusVdo);
            break;
        case kVdmDisplayPortConfigure:
            if (svid == kSvidDisplayPort && twoOrMore)
                out_.Add(ObjectBase(2), Id::kDisplayPortConfigurationVdo);
            break;
        default:
            break;
        }
    }

    void AddUfpVdos(int32_t base)
    {
        const uint32_t ufpVdo = Object(5);
        out_.Add(base, UfpVdoTable(ufpVdo));
        if (VdoVersion(ufpVdo) < 3)
            out_.Add(base + kObjectBits, FieldTableId::kUfpVdo2);
    }

    void AddDiscoverIdentity(bool vdm10)
    {
        using Id = FieldTableId;
        const bool sop = packet_.orderedSet == kOsSop;
        if (sop)
            out_.Add(ObjectBase(2), vdm10 ? Id::kIdHeaderVdoUfpDfpVdm10 : Id::kIdHeaderVdoUfpDfp);
        else
            out_.Add(ObjectBase(2), vdm10 ? Id::kIdHeaderVdoCablePlugVdm10 : Id::kIdHeaderVdoCablePlug);
        out_.Add(ObjectBase(3), Id::kCertStatVdo);
        out_.Add(ObjectBase(4), Id::kProductVdo);

        const uint32_t idHeader = Object(2);
        const unsigned ufpType = IdHeaderUfpProductType(idHeader);
        const unsigned dfpType = IdHeaderDfpProductType(idHeader);
        const bool vdm2x = !vdm10;
        if (sop) {
            if (ObjectCount() == 7 && vdm2x && IsUfpHubOrPeripheral(ufpType) && IsDfpProductType(dfpType)) {
                // A dual-role product answers with both its UFP and its DFP VDO.
                AddUfpVdos(ObjectBase(5));
                out_.Add(ObjectBase(7), DfpVdoTable(Object(7)));
            } else if (HeaderDataRoleDfp(header_)) {
                if (IsDfpProductType(dfpType) && vdm2x)
                    out_.Add(ObjectBase(5), DfpVdoTable(Object(5)));
            } else if (IsUfpHubOrPeripheral(ufpType)) {
                if (vdm2x)
                    AddUfpVdos(ObjectBase(5));
            } else if (ufpType == kUfpAlternateModeAdapter) {
                out_.Add(ObjectBase(5), vdm10 ? Id::kAlternateModeAdapterVdoVdm10 : Id::kAlternateModeAdapterVdo);
            } else if (ufpType == kUfpVconnPoweredDevice) {
                if (vdm2x)
                    out_.Add(ObjectBase(5), Id::kVconnPoweredDeviceVdo);
            }
            return;
        }
        if (packet_.orderedSet != kOsSopPrime && packet_.orderedSet != kOsSopDoublePrime)
            return;
        if (ufpType == kCablePassive) {
            out_.Add(ObjectBase(5), vdm10 ? Id::kPassiveCableVdoVdm10 : Id::kPassiveCableVdo);
        } else if (ufpType == kCableActive) {
            if (vdm10) {
                out_.Add(ObjectBase(5), Id::kActiveCableVdoVdm10);
            } else {
                out_.Add(ObjectBase(5), Id::kActiveCableVdo1);
                out_.Add(ObjectBase(6), Id::kActiveCableVdo2);
            }
        }
    }

    const CCCPacket& packet_;
    const uint16_t header_;
    const ShownData data_;
    FieldSegments& out_;
};

}  // namespace

void BuildSegments(const CCCPacket& packet, bool blockMode, FieldSegments& segments)
{
    Builder builder(packet, blockMode, segments);
    if (blockMode)
        builder.BuildBlock();
    else
        builder.BuildMessage();
}

FieldSegments BuildSegments(const CCCPacket& packet, bool blockMode)
{
    FieldSegments segments;
    BuildSegments(packet, blockMode, segments);
    return segments;
}

}  // namespace kovaro
