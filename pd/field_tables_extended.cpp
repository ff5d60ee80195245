// The data blocks of the extended messages.
// Field names are the field list's texts, letter for letter, slips included.
#include "pd/field_table.h"

namespace kovaro {
namespace {

using namespace field_data;

// ---- Extended message data blocks; offsets count from the start of the extended data

// Source_Capabilities_Extended data block (extended type 1)
constexpr FieldRow kSourceCapabilitiesExtendedDataBlockRows[] = {
    Bits(192, 199, "EPR Source PDP Rating", 16),
    Bit(191, "Source PDP (Reserved)"),
    Bits(184, 190, "SPR Source PDP Rating", 16),
    Bits(180, 183, "Number of Batteries/Battery Slots (Number of Hot Swappable Battery Slots)"),
    Bits(176, 179, "Number of Batteries/Battery Slots (Number of Fixed Batteries))"),
    Bits(171, 175, "Source Inputs (Reserved)"),
    Bit(170, "Source Inputs (Internal Battery)", 110),
    Bit(169, "Source Inputs (External supply is unconstrained)", 111),
    Bit(168, "Source Inputs (External supply)", 112),
    Bits(160, 167, "Touch Temp", 113),
    Bit(159, "Peak Current3 (VBUS Voltage droop)"),
    Bits(155, 158, "Peak Current3 (Duty cycle in 5% increments)", 114),
    Bits(149, 154, "Peak Current3 (Overload period in 20ms)", 115),
    Bits(144, 148, "Peak Current3 (Percent overload in 10% increments Values higher than 25 (11001b) )are clipped to 250%)", 116),
    Bit(143, "Peak Current2 (VBUS Voltage droop)"),
    Bits(139, 142, "Peak Current2 (Duty cycle in 5% increments)", 114),
    Bits(133, 138, "Peak Current2 (Overload period in 20ms)", 115),
    Bits(128, 132, "Peak Current2 (Percent overload in 10% increments Values higher than 25 (11001b) )are clipped to 250%)", 116),
    Bit(127, "Peak Current1 (VBUS Voltage droop)"),
    Bits(123, 126, "Peak Current1 (Duty cycle in 5% increments)", 114),
    Bits(117, 122, "Peak Current1 (Overload period in 20ms)", 115),
    Bits(112, 116, "Peak Current1 (Percent overload in 10% increments Values higher than 25 (11001b) )are clipped to 250%)", 116),
    Bits(107, 111, "Touch Current (Reserved)"),
    Bit(106, "Touch Current (Ground pin intended for protective earth when set)"),
    Bit(105, "Touch Current (Ground pin supported when set)"),
    Bit(104, "Touch Current (Low touch Current EPS when set)"),
    Bits(99, 103, "Compliance (Reserved)"),
    Bit(98, "Compliance (PS2 compliant when set)"),
    Bit(97, "Compliance (PS1 compliant when set)"),
    Bit(96, "Compliance (LPS compliant when set)"),
    Bits(88, 95, "Holdup Time", 117),
    Bits(83, 87, "Voltage Regulation (Reserved)"),
    Bit(82, "Voltage Regulation (IoC)", 118),
    Bits(80, 81, "Voltage Regulation (Load Step)", 119),
    Bits(72, 79, "HW Version"),
    Bits(64, 71, "FW Version"),
    Bits(32, 63, "XID"),
    Bits(16, 31, "PID"),
    Bits(0, 15, "VID"),
};

// Status data block from a UFP/DFP (extended type 2, ordered set SOP)
constexpr FieldRow kStatusDataBlockUfpDfpRows[] = {
    Bits(54, 55, "Power Status Change (Reserved)"),
    Bits(51, 53, "Power Status Change (New power state indicator)", 120),
    Bits(48, 50, "Power Status Change (New Power State)", 121),
    Bits(46, 47, "Power Status (Reserved)"),
    Bit(45, "Power Status (Source power limited due to temperature)"),
    Bit(44, "Power Status (Source power limited due to Event Flags in place (Event Flags must also be set))"),
    Bit(43, "Power Status (Source power limited due to insufficient external power)"),
    Bit(42, "Power Status (Source power limited due to insufficient power available while sourcing other ports)"),
    Bit(41, "Power Status (Source power limited due to cable supported current)"),
    Bit(40, "Power Status (Reserved)"),
    Bits(35, 39, "Temperature Status (Reserved)"),
    Bits(33, 34, "Temperature Status (Temp Status)", 122),
    Bit(32, "Temperature Status (Reserved)"),
    Bits(29, 31, "Event Flags (Reserved)"),
    Bit(28, "Event Flags (CF mode when set, CV mode when cleared)"),
    Bit(27, "Event Flags (OVP event when set)"),
    Bit(26, "Event Flags (OTP event when set)"),
    Bit(25, "Event Flags (OCP event when set)"),
    Bit(24, "Event Flags (Reserved)"),
    Bits(20, 23, "Present Battery Input (Hot Swappable Battery)"),
    Bits(16, 19, "Present Battery Input (Fixed Battery)"),
    Bits(13, 15, "Present Input (Reserved)"),
    Bit(12, "Present Input (Internal Power from non-Battery power source when set)"),
    Bit(11, "Present Input (Internal Power from Battery when set)"),
    Bit(10, "Present Input (External Power AC/DC (Valid when Bit1 set))", 123),
    Bit(9, "Present Input (External Power when set)"),
    Bit(8, "Present Input (Reserved)"),
    Bits(0, 7, "Internal Temp", 124),
};

// Status data block from a cable plug (extended type 2, ordered set SOP'/SOP'')
constexpr FieldRow kStatusDataBlockCablePlugRows[] = {
    Bits(9, 15, "Flags (Reserved)"),
    Bit(8, "Flags (Thermal Shutdown"),
    Bits(0, 7, "Internal Temp", 124),
};

// Get_Battery_Cap data block (extended type 3)
constexpr FieldRow kGetBatteryCapDataBlockRows[] = {
    Bits(0, 7, "Battery Cap Ref"),
};

// Get_Battery_Status data block (extended type 4)
constexpr FieldRow kGetBatteryStatusDataBlockRows[] = {
    Bits(0, 7, "Battery Status Ref"),
};

// Battery_Capabilities data block (extended type 5)
constexpr FieldRow kBatteryCapabilitiesDataBlockRows[] = {
    Bits(65, 71, "Battery Type (Reserved)"),
    Bit(64, "Battery Type (Invalid Battery reference)"),
    Bits(48, 63, "Battery Last Full Charge Capacity", 125),
    Bits(32, 47, "Battery Design Capacity", 125),
    Bits(16, 31, "PID"),
    Bits(0, 15, "VID"),
};

// Get_Manufacturer_Info data block (extended type 6)
constexpr FieldRow kGetManufacturerInfoDataBlockRows[] = {
    Bits(8, 15, "Manufacturer Info Ref"),
    Bits(0, 7, "Manufacturer Info Target", 126),
};

// Manufacturer_Info data block (extended type 7)
constexpr FieldRow kManufacturerInfoDataBlockRows[] = {
    Bits(32, 215, "Manufacturer String"),
    Bits(16, 31, "PID"),
    Bits(0, 15, "VID"),
};

// Security_Request header (extended type 8)
constexpr FieldRow kSecurityRequestHeaderRows[] = {
    Bits(8, 15, "MessageType", 127),
    Bits(0, 7, "ProtocolVersion", 128),
};

// Security_Request, request type 81h (extended type 8, second data byte 81h)
constexpr FieldRow kSecurityRequestRequestType81hRows[] = {
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1"),
};

// Security_Request, request type 82h (extended type 8, second data byte 82h)
constexpr FieldRow kSecurityRequestRequestType82hRows[] = {
    Bits(32, 47, "Length"),
    Bits(16, 31, "Offset"),
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1", 129),
};

// Security_Request, request type 83h (extended type 8, second data byte 83h)
constexpr FieldRow kSecurityRequestRequestType83hRows[] = {
    Bits(16, 271, "Nonce"),
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1", 130),
};

// Security_Response header (extended type 9)
constexpr FieldRow kSecurityResponseHeaderRows[] = {
    Bits(8, 15, "MessageType", 131),
    Bits(0, 7, "ProtocolVersion", 128),
};

// Security_Response, response type 01h (extended type 9, second data byte 01h)
constexpr FieldRow kSecurityResponseResponseType01hRows[] = {
    Bits(1808, 2063, "Digest[7]"),
    Bits(1552, 1807, "Digest[6]"),
    Bits(1296, 1551, "Digest[5]"),
    Bits(1040, 1295, "Digest[4]"),
    Bits(784, 1039, "Digest[3]"),
    Bits(528, 783, "Digest[2]"),
    Bits(272, 527, "Digest[1]"),
    Bits(16, 271, "Digest[0]"),
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1"),
};

// Security_Response, response type 02h (extended type 9, second data byte 02h)
constexpr FieldRow kSecurityResponseResponseType02hRows[] = {
    Bits(16, 2063, "CertChain"),
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1"),
};

// Security_Response, response type 03h (extended type 9, second data byte 03h)
constexpr FieldRow kSecurityResponseResponseType03hRows[] = {
    Bits(816, 1327, "Signature"),
    Bits(560, 815, "Context Hash"),
    Bits(304, 559, "Salt"),
    Bits(48, 303, "CertChainHash"),
    Bits(40, 47, "Reserved"),
    Bits(32, 39, "Capabilities"),
    Bits(24, 31, "MaxProtocolVersion"),
    Bits(16, 23, "MinProtocolVersion"),
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1"),
};

// Security_Response, response type 7Fh (extended type 9, second data byte 7Fh)
constexpr FieldRow kSecurityResponseResponseType7FhRows[] = {
    Bits(8, 15, "Param2"),
    Bits(0, 7, "Param1", 132),
};

// Firmware_Update_Request header (extended type 10)
constexpr FieldRow kFirmwareUpdateRequestHeaderRows[] = {
    Bits(8, 15, "MessageType", 133),
    Bits(0, 7, "ProtocolVersion", 134),
};

// Firmware_Update_Request, request type 82h (extended type 10, second data byte 82h)
constexpr FieldRow kFirmwareUpdateRequestRequestType82hRows[] = {
    Bits(48, 63, "FWVersion4"),
    Bits(32, 47, "FWVersion3"),
    Bits(16, 31, "FWVersion2"),
    Bits(0, 15, "FWVersion1"),
};

// Firmware_Update_Request, request type 83h (extended type 10, second data byte 83h)
constexpr FieldRow kFirmwareUpdateRequestRequestType83hRows[] = {
    Bits(16, 2063, "DataBlock"),
    Bits(0, 15, "DataBlockIndex"),
};

// Firmware_Update_Request, request type 84h (extended type 10, second data byte 84h)
constexpr FieldRow kFirmwareUpdateRequestRequestType84hRows[] = {
    Bits(16, 2063, "DataBlock"),
    Bits(0, 15, "DataBlockIndex"),
};

// Firmware_Update_Request, request type FFh (extended type 10, second data byte FFh)
constexpr FieldRow kFirmwareUpdateRequestRequestTypeFFhRows[] = {
    Bits(16, 2063, "Vendor Defined"),
    Bits(0, 15, "VID"),
};

// Firmware_Update_Response header (extended type 11)
constexpr FieldRow kFirmwareUpdateResponseHeaderRows[] = {
    Bits(8, 15, "MessageType", 135),
    Bits(0, 7, "ProtocolVersion", 134),
};

// Firmware_Update_Response, response type 01h (extended type 11, second data byte 01h)
constexpr FieldRow kFirmwareUpdateResponseResponseType01hRows[] = {
    Bits(152, 159, "Flags4"),
    Bits(144, 151, "Flags3"),
    Bits(136, 143, "Flags2"),
    Bits(128, 135, "Flags1"),
    Bits(120, 127, "ImageBank"),
    Bits(104, 119, "FWVersion4"),
    Bits(88, 103, "FWVersion3"),
    Bits(72, 87, "FWVersion2"),
    Bits(56, 71, "FWVersion1"),
    Bits(48, 55, "SiVersion"),
    Bits(40, 47, "HWVersion"),
    Bits(24, 39, "PID"),
    Bits(8, 23, "VID"),
    Bits(0, 7, "Status"),
};

// Firmware_Update_Response, response type 02h (extended type 11, second data byte 02h)
constexpr FieldRow kFirmwareUpdateResponseResponseType02hRows[] = {
    Bits(16, 39, "MaxImageSize"),
    Bits(8, 15, "WaitTime"),
    Bits(0, 7, "Status"),
};

// Firmware_Update_Response, response type 03h (extended type 11, second data byte 03h)
constexpr FieldRow kFirmwareUpdateResponseResponseType03hRows[] = {
    Bits(24, 39, "DataBlockNum"),
    Bits(16, 23, "NumDataNR"),
    Bits(8, 15, "WaitTime"),
    Bits(0, 7, "Status"),
};

// Firmware_Update_Response, response type 05h (extended type 11, second data byte 05h)
constexpr FieldRow kFirmwareUpdateResponseResponseType05hRows[] = {
    Bits(16, 23, "Flags"),
    Bits(8, 15, "WaitTime"),
    Bits(0, 7, "Status"),
};

// Firmware_Update_Response, response type 07h (extended type 11, second data byte 07h)
constexpr FieldRow kFirmwareUpdateResponseResponseType07hRows[] = {
    Bits(0, 7, "Status"),
};

// Firmware_Update_Response, response type 7Fh (extended type 11, second data byte 7Fh)
constexpr FieldRow kFirmwareUpdateResponseResponseType7FhRows[] = {
    Bits(24, 2063, "Vendor defined"),
    Bits(8, 23, "VID"),
    Bits(0, 7, "Status"),
};

// PPS_Status data block (extended type 12)
constexpr FieldRow kPpsStatusDataBlockRows[] = {
    Bits(24, 31, "Real Time Flags"),
    Bits(16, 23, "Output Current", 136),
    Bits(0, 15, "Output Voltage", 137),
};

// Country_Info data block (extended type 13)
constexpr FieldRow kCountryInfoDataBlockRows[] = {
    Bits(32, 2079, "Country Specific Data"),
    Bits(16, 31, "Reserved"),
    Bits(8, 15, "Country Code (Second character of the Alpha-2 Country code received in the corresponding Get_Country_Info Message.)"),
    Bits(0, 7, "Country Code (First character of the Alpha-2 Country code received in the corresponding Get_Country_Info Message.)"),
};

// Country_Codes data block (extended type 14)
constexpr FieldRow kCountryCodesDataBlockRows[] = {
    Bits(184, 191, "11th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(176, 183, "11th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(168, 175, "10th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(160, 167, "10th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(152, 159, "9th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(144, 151, "9th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(136, 143, "8th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(128, 135, "8th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(120, 127, "7th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(112, 119, "7th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(104, 111, "6th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(96, 103, "6th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(88, 95, "5th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(80, 87, "5th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(72, 79, "4th Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(64, 71, "4th Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(56, 63, "3rd Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(48, 55, "3rd Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(40, 47, "2nd Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(32, 39, "2nd Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(24, 31, "1st Contry Code (Second character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(16, 23, "1st Contry Code (First character of the Alpha-2 Country code defined by [ISO 3166])"),
    Bits(8, 15, "Reserved"),
    Bits(0, 7, "Length"),
};

// Sink_Capabilities_Extended data block (extended type 15)
constexpr FieldRow kSinkCapabilitiesExtendedDataBlockRows[] = {
    Bits(184, 191, "EPR Sink Maximum PDP (The maximum PDP that the EPR Sink will ever request.)", 16),
    Bits(176, 183, "EPR Sink Operational PDP (The PDP of the Source that the EPR Sink requires to operate at its normal functionality.)", 16),
    Bits(168, 175, "EPR Sink Minimum PDP (The PDP of the Source that the EPR Sink requires to operate at its lowest functionality without consuming power from its Battery if it has one.)", 16),
    Bit(167, "Sink Maximum PDP (Reserved)"),
    Bits(160, 166, "Sink Maximum PDP (The maximum PDP the Sink will ever request.)", 16),
    // Stored at bit 160, inside the field above, rather than at 159; the list shows
    // the row where it is stored.
    Bit(160, "Sink Operational PDP (Reserved)"),
    Bits(152, 158, "Sink Operational PDP (The PDP of the Source that the Sink requires to operate at its normal functionality.)", 16),
    Bit(151, "Sink Minimum PDP (Reserved)"),
    Bits(144, 150, "Sink Minimum PDP (The PDP of the Source that the Sink requires to operate at its lowest functionality without consuming power from its Battery if it has one.)", 16),
    Bits(142, 143, "Sink Modes (Reserved)"),
    Bit(141, "Sink Modes (AVS Supported)"),
    Bit(140, "Sink Modes (Battery essentially unlimited)"),
    Bit(139, "Sink Modes (Battery powered)"),
    Bit(138, "Sink Modes (Mains powered)"),
    Bit(137, "Sink Modes (VBUS powered)"),
    Bit(136, "Sink Modes (PPS charging supported)"),
    Bits(132, 135, "Battery Info (Number of Hot Swappable Battery Slots)"),
    Bits(128, 131, "Battery Info (Number of Fixed Batteries)"),
    Bits(120, 127, "Touch Temp", 113),
    Bits(115, 119, "Compliance (Reserved)"),
    Bit(114, "Compliance (PS2 Source when set)"),
    Bit(113, "Compliance (PS1 Source when set)"),
    Bit(112, "Compliance (LPS Source when set)"),
    Bit(111, "Sink Load Characteristics (Can tolerate VBUS Voltage droop)"),
    Bits(107, 110, "Sink Load Characteristics (Duty cycle in 5% increments when bits 0-4 are non-zero)", 114),
    Bits(101, 106, "Sink Load Characteristics (Overload period in 20ms when bits 0-4 non-zero)", 115),
    Bits(96, 100, "Sink Load Characteristics (Percent overload in 10% increments Values higher than 25 (11001b) are clipped to 250%. 00000b is the default)", 116),
    Bits(90, 95, "Load Step (Reserved)"),
    Bits(88, 89, "Load Step (Load Step)", 119),
    Bits(80, 87, "SKEDB Version", 138),
    Bits(72, 79, "HW Version"),
    Bits(64, 71, "FW Version"),
    Bits(32, 63, "XID"),
    Bits(16, 31, "PID"),
    Bits(0, 15, "VID"),
};

// Extended_Control data block (extended type 16)
constexpr FieldRow kExtendedControlDataBlockRows[] = {
    Bits(8, 15, "Data"),
    Bits(0, 7, "Type", 139),
};

constexpr FieldTable kTables[] = {
    {FieldTableId::kSourceCapabilitiesExtendedDataBlock, "Source_Capabilities_Extended data block",
     "extended type 1", kSourceCapabilitiesExtendedDataBlockRows},
    {FieldTableId::kStatusDataBlockUfpDfp, "Status data block from a UFP/DFP",
     "extended type 2, ordered set SOP", kStatusDataBlockUfpDfpRows},
    {FieldTableId::kStatusDataBlockCablePlug, "Status data block from a cable plug",
     "extended type 2, ordered set SOP'/SOP''", kStatusDataBlockCablePlugRows},
    {FieldTableId::kGetBatteryCapDataBlock, "Get_Battery_Cap data block",
     "extended type 3", kGetBatteryCapDataBlockRows},
    {FieldTableId::kGetBatteryStatusDataBlock, "Get_Battery_Status data block",
     "extended type 4", kGetBatteryStatusDataBlockRows},
    {FieldTableId::kBatteryCapabilitiesDataBlock, "Battery_Capabilities data block",
     "extended type 5", kBatteryCapabilitiesDataBlockRows},
    {FieldTableId::kGetManufacturerInfoDataBlock, "Get_Manufacturer_Info data block",
     "extended type 6", kGetManufacturerInfoDataBlockRows},
    {FieldTableId::kManufacturerInfoDataBlock, "Manufacturer_Info data block",
     "extended type 7", kManufacturerInfoDataBlockRows},
    {FieldTableId::kSecurityRequestHeader, "Security_Request header",
     "extended type 8", kSecurityRequestHeaderRows},
    {FieldTableId::kSecurityRequestRequestType81h, "Security_Request, request type 81h",
     "extended type 8, second data byte 81h", kSecurityRequestRequestType81hRows},
    {FieldTableId::kSecurityRequestRequestType82h, "Security_Request, request type 82h",
     "extended type 8, second data byte 82h", kSecurityRequestRequestType82hRows},
    {FieldTableId::kSecurityRequestRequestType83h, "Security_Request, request type 83h",
     "extended type 8, second data byte 83h", kSecurityRequestRequestType83hRows},
    {FieldTableId::kSecurityResponseHeader, "Security_Response header",
     "extended type 9", kSecurityResponseHeaderRows},
    {FieldTableId::kSecurityResponseResponseType01h, "Security_Response, response type 01h",
     "extended type 9, second data byte 01h", kSecurityResponseResponseType01hRows},
    {FieldTableId::kSecurityResponseResponseType02h, "Security_Response, response type 02h",
     "extended type 9, second data byte 02h", kSecurityResponseResponseType02hRows},
    {FieldTableId::kSecurityResponseResponseType03h, "Security_Response, response type 03h",
     "extended type 9, second data byte 03h", kSecurityResponseResponseType03hRows},
    {FieldTableId::kSecurityResponseResponseType7Fh, "Security_Response, response type 7Fh",
     "extended type 9, second data byte 7Fh", kSecurityResponseResponseType7FhRows},
    {FieldTableId::kFirmwareUpdateRequestHeader, "Firmware_Update_Request header",
     "extended type 10", kFirmwareUpdateRequestHeaderRows},
    {FieldTableId::kFirmwareUpdateRequestRequestType82h, "Firmware_Update_Request, request type 82h",
     "extended type 10, second data byte 82h", kFirmwareUpdateRequestRequestType82hRows},
    {FieldTableId::kFirmwareUpdateRequestRequestType83h, "Firmware_Update_Request, request type 83h",
     "extended type 10, second data byte 83h", kFirmwareUpdateRequestRequestType83hRows},
    {FieldTableId::kFirmwareUpdateRequestRequestType84h, "Firmware_Update_Request, request type 84h",
     "extended type 10, second data byte 84h", kFirmwareUpdateRequestRequestType84hRows},
    {FieldTableId::kFirmwareUpdateRequestRequestTypeFFh, "Firmware_Update_Request, request type FFh",
     "extended type 10, second data byte FFh", kFirmwareUpdateRequestRequestTypeFFhRows},
    {FieldTableId::kFirmwareUpdateResponseHeader, "Firmware_Update_Response header",
     "extended type 11", kFirmwareUpdateResponseHeaderRows},
    {FieldTableId::kFirmwareUpdateResponseResponseType01h, "Firmware_Update_Response, response type 01h",
     "extended type 11, second data byte 01h", kFirmwareUpdateResponseResponseType01hRows},
    {FieldTableId::kFirmwareUpdateResponseResponseType02h, "Firmware_Update_Response, response type 02h",
     "extended type 11, second data byte 02h", kFirmwareUpdateResponseResponseType02hRows},
    {FieldTableId::kFirmwareUpdateResponseResponseType03h, "Firmware_Update_Response, response type 03h",
     "extended type 11, second data byte 03h", kFirmwareUpdateResponseResponseType03hRows},
    {FieldTableId::kFirmwareUpdateResponseResponseType05h, "Firmware_Update_Response, response type 05h",
     "extended type 11, second data byte 05h", kFirmwareUpdateResponseResponseType05hRows},
    {FieldTableId::kFirmwareUpdateResponseResponseType07h, "Firmware_Update_Response, response type 07h",
     "extended type 11, second data byte 07h", kFirmwareUpdateResponseResponseType07hRows},
    {FieldTableId::kFirmwareUpdateResponseResponseType7Fh, "Firmware_Update_Response, response type 7Fh",
     "extended type 11, second data byte 7Fh", kFirmwareUpdateResponseResponseType7FhRows},
    {FieldTableId::kPpsStatusDataBlock, "PPS_Status data block",
     "extended type 12", kPpsStatusDataBlockRows},
    {FieldTableId::kCountryInfoDataBlock, "Country_Info data block",
     "extended type 13", kCountryInfoDataBlockRows},
    {FieldTableId::kCountryCodesDataBlock, "Country_Codes data block",
     "extended type 14", kCountryCodesDataBlockRows},
    {FieldTableId::kSinkCapabilitiesExtendedDataBlock, "Sink_Capabilities_Extended data block",
     "extended type 15", kSinkCapabilitiesExtendedDataBlockRows},
    {FieldTableId::kExtendedControlDataBlock, "Extended_Control data block",
     "extended type 16", kExtendedControlDataBlockRows},
};

static_assert(TablesInIdOrder(kTables, FieldTableId::kSourceCapabilitiesExtendedDataBlock));

}  // namespace

std::span<const FieldTable> ExtendedFieldTables() { return kTables; }

}  // namespace kovaro
