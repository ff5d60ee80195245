// The data objects of the data messages other than capabilities, requests and
// vendor defined messages.
// Field names are the field list's texts, letter for letter, slips included.
#include "pd/field_table.h"

namespace kovaro {
namespace {

using namespace field_data;

// ---- Data objects of the other data messages

// BIST data object (BIST)
constexpr FieldRow kBistDataObjectRows[] = {
    Bits(28, 31, "Mode", 21),
    Bits(0, 27, "Reserved"),
};

// Battery Status data object (Battery_Status)
constexpr FieldRow kBatteryStatusDataObjectRows[] = {
    Bits(16, 31, "Battery Present Capacity", 22),
    Bits(12, 15, "Battert Info (Reserved)"),
    Bits(10, 11, "Battert Info (Battery charging status)", 23),
    Bit(9, "Battert Info (Battery is present)"),
    Bit(8, "Battert Info (Invalid Battery reference)"),
    Bits(0, 7, "Reserved"),
};

// Alert data object (Alert)
constexpr FieldRow kAlertDataObjectRows[] = {
    Bit(31, "Type of Alert (Extended Alert Event)"),
    Bit(30, "Type of Alert (OVP event)"),
    Bit(29, "Type of Alert (Source Input Change Event)"),
    Bit(28, "Type of Alert (Operating Condition Change)"),
    Bit(27, "Type of Alert (OTP event)"),
    Bit(26, "Type of Alert (OCP event)"),
    Bit(25, "Type of Alert (Battery Status Change Event)"),
    Bit(24, "Type of Alert (Reserved)"),
    Bits(20, 23, "Fixed Batteries"),
    Bits(16, 19, "Hot Swappable Batteries"),
    Bits(4, 15, "Reserved"),
    Bits(0, 3, "Extended Alert Event Type", 24),
};

// Country code data object (Get_Country_Info)
constexpr FieldRow kCountryCodeDataObjectRows[] = {
    Bits(24, 31, "First Caracter of the Alpha-2 Country Code defined by [ISO 3166]"),
    Bits(16, 23, "Second Caracter of the Alpha-2 Country Code defined by [ISO 3166]"),
    Bits(0, 15, "Reserved"),
};

// Enter_USB data object (Enter_USB)
constexpr FieldRow kEnterUsbDataObjectRows[] = {
    Bit(31, "Reserved"),
    Bits(28, 30, "USB Mode", 25),
    Bit(27, "Reserved"),
    Bit(26, "USB4 DRD", 26),
    Bit(25, "USB3 DRD", 27),
    Bit(24, "Reserved"),
    Bits(21, 23, "Cable Speed", 28),
    Bits(19, 20, "Cable Type", 29),
    Bits(17, 18, "Cable Current", 30),
    Bit(16, "PCIe Support", 31),
    Bit(15, "DP Support", 32),
    Bit(14, "TBT Support", 33),
    Bit(13, "Host Present"),
    Bits(0, 12, "Reserved"),
};

// EPR mode data object (EPR_Mode)
constexpr FieldRow kEprModeDataObjectRows[] = {
    Bits(24, 31, "Action", 34),
    Bits(16, 23, "Data"),
    Bits(0, 15, "Reserved"),
};

// Source information data objects (Source_Info)
constexpr FieldRow kSourceInformationDataObjectsRows[] = {
    Bit(63, "[SIDO2] Port Type", 35),
    Bit(62, "[SIDO2] DPS Port", 36),
    Bits(50, 61, "[SIDO2] Reserved"),
    Bits(41, 49, "[SIDO2] Port Maximum PDP", 37),
    Bits(32, 40, "[SIDO2] Port Guaranteed PDP", 37),
    Bit(31, "Port Type", 35),
    Bits(24, 30, "Reserved"),
    Bits(16, 23, "Port Maximum PDP", 16),
    Bits(8, 15, "Port Present PDP", 16),
    Bits(0, 7, "Port Reported PDP", 16),
};

// Revision data object (Revision)
constexpr FieldRow kRevisionDataObjectRows[] = {
    Bits(28, 31, "Revision.major"),
    Bits(24, 27, "Revision.minor"),
    Bits(20, 23, "Version.major"),
    Bits(16, 19, "Version.minor"),
    Bits(0, 15, "Reserved"),
};

constexpr FieldTable kTables[] = {
    {FieldTableId::kBistDataObject, "BIST data object",
     "BIST", kBistDataObjectRows},
    {FieldTableId::kBatteryStatusDataObject, "Battery Status data object",
     "Battery_Status", kBatteryStatusDataObjectRows},
    {FieldTableId::kAlertDataObject, "Alert data object",
     "Alert", kAlertDataObjectRows},
    {FieldTableId::kCountryCodeDataObject, "Country code data object",
     "Get_Country_Info", kCountryCodeDataObjectRows},
    {FieldTableId::kEnterUsbDataObject, "Enter_USB data object",
     "Enter_USB", kEnterUsbDataObjectRows},
    {FieldTableId::kEprModeDataObject, "EPR mode data object",
     "EPR_Mode", kEprModeDataObjectRows},
    {FieldTableId::kSourceInformationDataObjects, "Source information data objects",
     "Source_Info", kSourceInformationDataObjectsRows},
    {FieldTableId::kRevisionDataObject, "Revision data object",
     "Revision", kRevisionDataObjectRows},
};

static_assert(TablesInIdOrder(kTables, FieldTableId::kBistDataObject));

}  // namespace

std::span<const FieldTable> DataMessageFieldTables() { return kTables; }

}  // namespace kovaro
