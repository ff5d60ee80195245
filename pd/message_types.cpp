#include "pd/message_types.h"

#include <span>

#include "capture/text_format.h"
#include "pd/message_header.h"
#include "pd/ordered_set.h"
#include "pd/pd_texts.h"

namespace kovaro {
namespace {

struct MessageTypeEntry {
    uint8_t code;
    const char* name;
    // GotoMin and Ping were deprecated with revision 3.0; such headers get
    // this name instead.
    const char* nameFromRev30 = nullptr;
};

constexpr MessageTypeEntry kControlTypes[] = {
    {kCtrlGoodCrc, "GoodCRC"},
    {kCtrlGotoMin, "GotoMin", "GotoMin (Deprecated)"},
    {kCtrlAccept, "Accept"},
    {kCtrlReject, "Reject"},
    {kCtrlPing, "Ping", "Ping (Deprecated)"},
    {kCtrlPsRdy, "PS_RDY"},
    {kCtrlGetSourceCap, "Get_Source_Cap"},
    {kCtrlGetSinkCap, "Get_Sink_Cap"},
    {kCtrlDrSwap, "DR_Swap"},
    {kCtrlPrSwap, "PR_Swap"},
    {kCtrlVconnSwap, "VCONN_Swap"},
    {kCtrlWait, "Wait"},
    {kCtrlSoftReset, "Soft_Reset"},
    {kCtrlDataReset, "Data_Reset"},
    {kCtrlDataResetComplete, "Data_Reset_Complete"},
    {kCtrlNotSupported, "Not_Supported"},
    {kCtrlGetSourceCapExtended, "Get_Source_Cap_Extended"},
    {kCtrlGetStatus, "Get_Status"},
    {kCtrlFrSwap, "FR_Swap"},
    {kCtrlGetPpsStatus, "Get_PPS_Status"},
    {kCtrlGetCountryCodes, "Get_Country_Codes"},
    {kCtrlGetSinkCapExtended, "Get_Sink_Cap_Extended"},
    {kCtrlGetSourceInfo, "Get_Source_Info"},
    {kCtrlGetRevision, "Get_Revision"},
};

constexpr MessageTypeEntry kDataTypes[] = {
    {kDataSourceCapabilities, "Source_Capabilities"},
    {kDataRequest, "Request"},
    {kDataBist, "BIST"},
    {kDataSinkCapabilities, "Sink_Capabilities"},
    {kDataBatteryStatus, "Battery_Status"},
    {kDataAlert, "Alert"},
    {kDataGetCountryInfo, "Get_Country_Info"},
    {kDataEnterUsb, "Enter_USB"},
    {kDataEprRequest, "EPR_Request"},
    {kDataEprMode, "EPR_Mode"},
    {kDataSourceInfo, "Source_Info"},
    {kDataRevision, "Revision"},
    {kDataVendorDefined, "Vendor_Defined"},
};

constexpr MessageTypeEntry kExtendedTypes[] = {
    {kExtSourceCapabilitiesExtended, "Source_Capabilities_Extended"},
    {kExtStatus, "Status"},
    {kExtGetBatteryCap, "Get_Battery_Cap"},
    {kExtGetBatteryStatus, "Get_Battery_Status"},
    {kExtBatteryCapabilities, "Battery_Capabilities"},
    {kExtGetManufacturerInfo, "Get_Manufacturer_Info"},
    {kExtManufacturerInfo, "Manufacturer_Info"},
    {kExtSecurityRequest, "Security_Request"},
    {kExtSecurityResponse, "Security_Response"},
    {kExtFirmwareUpdateRequest, "Firmware_Update_Request"},
    {kExtFirmwareUpdateResponse, "Firmware_Update_Response"},
    {kExtPpsStatus, "PPS_Status"},
    {kExtCountryInfo, "Country_Info"},
    {kExtCountryCodes, "Country_Codes"},
    {kExtSinkCapabilitiesExtended, "Sink_Capabilities_Extended"},
    {kExtExtendedControl, "Extended_Control"},
    {kExtEprSourceCapabilities, "EPR_Source_Capabilities"},
    {kExtEprSinkCapabilities, "EPR_Sink_Capabilities"},
    {kExtVendorDefinedExtended, "Vendor_Defined_Extended"},
};

std::string LookUpName(std::span<const MessageTypeEntry> table, int code, bool rev30OrLater)
{
    for (const MessageTypeEntry& entry : table) {
        if (entry.code == code)
            return (rev30OrLater && entry.nameFromRev30) ? entry.nameFromRev30 : entry.name;
    }
    return Format("Unknown(%d)", code);
}

}  // namespace

bool IsSopMessage(const CCCPacket& packet) { return IsSopKind(packet.orderedSet); }

bool IsExtendedMessage(const CCCPacket& packet)
{
    return IsSopMessage(packet) && HeaderExtended(messageHeader(packet));
}

bool IsDataMessage(const CCCPacket& packet)
{
    return IsSopMessage(packet) && !IsExtendedMessage(packet) &&
           HeaderObjectCount(messageHeader(packet)) != 0;
}

bool IsControlMessage(const CCCPacket& packet)
{
    return IsSopMessage(packet) && !IsExtendedMessage(packet) &&
           HeaderObjectCount(messageHeader(packet)) == 0;
}

bool IsResetMessage(const CCCPacket& packet)
{
    return IsResetKind(packet.orderedSet) ||
           (IsControlMessage(packet) && MessageTypeCode(packet) == kCtrlSoftReset);
}

std::string MessageTypeName(const CCCPacket& packet)
{
    if (IsResetKind(packet.orderedSet))
        return OrderedSetText(packet);
    if (!IsSopMessage(packet))
        return "(Unknown OS)";

    const int code = MessageTypeCode(packet);
    const bool rev30OrLater = HeaderRevision30OrLater(messageHeader(packet));
    if (IsExtendedMessage(packet))
        return LookUpName(kExtendedTypes, code, rev30OrLater);
    if (IsDataMessage(packet))
        return LookUpName(kDataTypes, code, rev30OrLater);
    return LookUpName(kControlTypes, code, rev30OrLater);
}

}  // namespace kovaro
