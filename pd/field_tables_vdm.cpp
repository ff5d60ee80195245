// Vendor defined messages: the VDM headers, the Discover Identity VDOs and the
// VDOs of the other structured commands.
// Field names are the field list's texts, letter for letter, slips included.
#include "pd/field_table.h"

namespace kovaro {
namespace {

using namespace field_data;

// ---- VDM headers

// Unstructured VDM header (Vendor_Defined with B15 clear; also Vendor_Defined_Extended)
constexpr FieldRow kUnstructuredVdmHeaderRows[] = {
    Bits(16, 31, "Vendor ID (VID)"),
    Bit(15, "VDM Type", 38),
    Bits(0, 14, "Available for Vendor Use"),
};

// Structured VDM header, version 1.0 (B15 set, B14-13 = 00)
constexpr FieldRow kStructuredVdmHeaderVersion10Rows[] = {
    Bits(16, 31, "Standard or Vendor ID (SVID)", 39),
    Bit(15, "VDM Type", 38),
    Bits(13, 14, "Structured VDM Version", 40),
    Bits(11, 12, "Reserved"),
    Bits(8, 10, "Object Position"),
    Bits(6, 7, "Command Type", 41),
    Bit(5, "Reserved"),
    Bits(0, 4, "Command", 42),
};

// Structured VDM header, Enter/Exit Mode and Attention (B15 set, version 2.x, command 4, 5 or 6)
constexpr FieldRow kStructuredVdmHeaderEnterExitModeAndAttentionRows[] = {
    Bits(16, 31, "Standard or Vendor ID (SVID)", 39),
    Bit(15, "VDM Type", 38),
    Bits(13, 14, "Structured VDM Version (Major)", 43),
    Bits(11, 12, "Structured VDM Version (Minor)", 44),
    Bits(8, 10, "Object Position", 45),
    Bits(6, 7, "Command Type", 41),
    Bit(5, "Reserved"),
    Bits(0, 4, "Command", 42),
};

// Structured VDM header (B15 set, version 2.x, any other command)
constexpr FieldRow kStructuredVdmHeaderRows[] = {
    Bits(16, 31, "Standard or Vendor ID (SVID)", 39),
    Bit(15, "VDM Type", 38),
    Bits(13, 14, "Structured VDM Version (Major)", 43),
    Bits(11, 12, "Structured VDM Version (Minor)", 44),
    Bits(8, 10, "Object Position"),
    Bits(6, 7, "Command Type", 41),
    Bit(5, "Reserved"),
    Bits(0, 4, "Command", 42),
};

// ---- Discover Identity VDOs

// ID Header VDO from a UFP/DFP (ordered set SOP, VDM version 2.x)
constexpr FieldRow kIdHeaderVdoUfpDfpRows[] = {
    Bit(31, "USB Communications Capable as USB Host"),
    Bit(30, "USB Communications Capable as a USB Device"),
    Bits(27, 29, "Product Type (UFP)", 46),
    Bit(26, "Modal Operation Supported"),
    Bits(23, 25, "Product Type (DFP)", 47),
    Bits(21, 22, "Connector Type", 48),
    Bits(16, 20, "Reserved"),
    Bits(0, 15, "USB Vendor ID"),
};

// ID Header VDO from a UFP/DFP, VDM 1.0 (ordered set SOP, VDM version 1.0)
constexpr FieldRow kIdHeaderVdoUfpDfpVdm10Rows[] = {
    Bit(31, "USB Communications Capable as USB Host"),
    Bit(30, "USB Communications Capable as a USB Device"),
    Bits(27, 29, "Product Type (UFP)", 49),
    Bit(26, "Modal Operation Supported"),
    Bits(16, 25, "Reserved"),
    Bits(0, 15, "USB Vendor ID"),
};

// ID Header VDO from a cable plug (ordered set SOP'/SOP'', VDM version 2.x)
constexpr FieldRow kIdHeaderVdoCablePlugRows[] = {
    Bit(31, "USB Communications Capable as USB Host"),
    Bit(30, "USB Communications Capable as a USB Device"),
    Bits(27, 29, "Product Type (Cable Plug)", 50),
    Bit(26, "Modal Operation Supported"),
    Bits(23, 25, "Product Type (DFP)", 47),
    Bits(21, 22, "Connector Type", 48),
    Bits(16, 20, "Reserved"),
    Bits(0, 15, "USB Vendor ID"),
};

// ID Header VDO from a cable plug, VDM 1.0 (ordered set SOP'/SOP'', VDM version 1.0)
constexpr FieldRow kIdHeaderVdoCablePlugVdm10Rows[] = {
    Bit(31, "USB Communications Capable as USB Host"),
    Bit(30, "USB Communications Capable as a USB Device"),
    Bits(27, 29, "Product Type (Cable Plug)", 51),
    Bit(26, "Modal Operation Supported"),
    Bits(16, 25, "Reserved"),
    Bits(0, 15, "USB Vendor ID"),
};

// Cert Stat VDO (object 3)
constexpr FieldRow kCertStatVdoRows[] = {
    Bits(0, 31, "XID"),
};

// Product VDO (object 4)
constexpr FieldRow kProductVdoRows[] = {
    Bits(16, 31, "USB Product ID"),
    Bits(0, 15, "bcdDevice"),
};

// UFP VDO, first layout (object 5 (or 5 and 6) with B31-28 = 0)
constexpr FieldRow kUfpVdoFirstLayoutRows[] = {
    Bits(29, 31, "UFP VDO Version", 52),
    Bit(28, "Reserved"),
    Bit(27, "Device Capability (USB4 Device Capable)"),
    Bit(26, "Device Capability (USB 3.2 Device Capable)"),
    Bit(25, "Device Capability (USB 2.0 Device Capable (Billboard only))"),
    Bit(24, "Device Capability (USB 2.0 Device Capable)"),
    Bits(6, 23, "Reserved"),
    Bit(5, "Alternate Modes (Supports Alternate Modes that do not reconfigure the signals on the USB Type-C connector)"),
    Bit(4, "Alternate Modes (Supports Alternate Modes that reconfigure the signals on the USB Type-C connector except for TBT3)"),
    Bit(3, "Alternate Modes (Supports TBT3 Alternate Mode)"),
    Bits(0, 2, "USB Highest Speed", 53),
};

// UFP VDO, second layout (B31-28 = 1 or 2)
constexpr FieldRow kUfpVdoSecondLayoutRows[] = {
    Bits(29, 31, "UFP VDO Version", 52),
    Bit(28, "Reserved"),
    Bit(27, "Device Capability (USB4 Device Capable)"),
    Bit(26, "Device Capability (USB 3.2 Device Capable)"),
    Bit(25, "Device Capability (USB 2.0 Device Capable (Billboard only))"),
    Bit(24, "Device Capability (USB 2.0 Device Capable)"),
    Bits(22, 23, "Connector Type", 54),
    Bits(6, 21, "Reserved"),
    Bit(5, "Alternate Modes (Supports Alternate Modes that do not reconfigure the signals on the USB Type-C connector)"),
    Bit(4, "Alternate Modes (Supports Alternate Modes that reconfigure the signals on the USB Type-C connector except for TBT3)"),
    Bit(3, "Alternate Modes (Supports TBT3 Alternate Mode)"),
    Bits(0, 2, "USB Highest Speed", 53),
};

// UFP VDO, third layout (B31-28 = 3 or more)
constexpr FieldRow kUfpVdoThirdLayoutRows[] = {
    Bits(29, 31, "UFP VDO Version", 52),
    Bit(28, "Reserved"),
    Bit(27, "Device Capability (USB4 Device Capable)"),
    Bit(26, "Device Capability (USB 3.2 Device Capable)"),
    Bit(25, "Device Capability (USB 2.0 Device Capable (Billboard only))"),
    Bit(24, "Device Capability (USB 2.0 Device Capable)"),
    Bits(22, 23, "Connector Type (Legacy)"),
    Bits(11, 21, "Reserved"),
    Bits(8, 10, "VCONN Power", 55),
    Bit(7, "VCONN Required", 56),
    Bit(6, "VBUS Required", 57),
    Bit(5, "Alternate Modes (Supports Alternate Modes that do not reconfigure the signals on the USB Type-C connector)"),
    Bit(4, "Alternate Modes (Supports Alternate Modes that reconfigure the signals on the USB Type-C connector except for TBT3)"),
    Bit(3, "Alternate Modes (Supports TBT3 Alternate Mode)"),
    Bits(0, 2, "USB Highest Speed", 53),
};

// UFP VDO 2 (object 6 when B31-28 of the UFP VDO is below 3)
constexpr FieldRow kUfpVdo2Rows[] = {
    Bits(30, 31, "Reserved"),
    Bits(23, 29, "USB4 Min Power", 58),
    Bits(16, 22, "USB4 Max Power", 58),
    Bits(14, 15, "Reserved"),
    Bits(7, 13, "USB3 Min Power", 58),
    Bits(0, 6, "USB3 Max Power", 58),
};

// DFP VDO, first layout (B31-28 = 0)
constexpr FieldRow kDfpVdoFirstLayoutRows[] = {
    Bits(29, 31, "DFP VDO Version", 59),
    Bits(27, 28, "Reserved"),
    Bit(26, "Host Capability (USB4 Host Capable)"),
    Bit(25, "Host Capability (USB3.2 Host Capable)"),
    Bit(24, "Host Capability (USB2.0 Host Capable)"),
    Bits(5, 23, "Reserved"),
    Bits(0, 4, "Port Number"),
};

// DFP VDO, second layout (B31-28 = 1)
constexpr FieldRow kDfpVdoSecondLayoutRows[] = {
    Bits(29, 31, "DFP VDO Version", 59),
    Bits(27, 28, "Reserved"),
    Bit(26, "Host Capability (USB4 Host Capable)"),
    Bit(25, "Host Capability (USB3.2 Host Capable)"),
    Bit(24, "Host Capability (USB2.0 Host Capable)"),
    Bits(22, 23, "Connector Type", 54),
    Bits(5, 21, "Reserved"),
    Bits(0, 4, "Port Number"),
};

// DFP VDO, third layout (B31-28 = 2 or more)
constexpr FieldRow kDfpVdoThirdLayoutRows[] = {
    Bits(29, 31, "DFP VDO Version", 59),
    Bits(27, 28, "Reserved"),
    Bit(26, "Host Capability (USB4 Host Capable)"),
    Bit(25, "Host Capability (USB3.2 Host Capable)"),
    Bit(24, "Host Capability (USB2.0 Host Capable)"),
    Bits(22, 23, "Connector Type (Legacy)"),
    Bits(5, 21, "Reserved"),
    Bits(0, 4, "Port Number"),
};

// Alternate mode adapter VDO (product type 5, VDM version 2.x)
constexpr FieldRow kAlternateModeAdapterVdoRows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(21, 23, "VDO Version", 60),
    Bits(8, 20, "Reserved"),
    Bits(5, 7, "VCONN power", 55),
    Bit(4, "VCONN required"),
    Bit(3, "VBUS required"),
    Bits(0, 2, "USB Highest Speed", 61),
};

// Alternate mode adapter VDO, VDM 1.0 (product type 5, VDM version 1.0)
constexpr FieldRow kAlternateModeAdapterVdoVdm10Rows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(12, 23, "Reserved"),
    Bit(11, "SSTX1 Directionality Support", 62),
    Bit(10, "SSTX2 Directionality Support", 62),
    Bit(9, "SSRX1 Directionality Support", 62),
    Bit(8, "SSRX2 Directionality Support", 62),
    Bits(5, 7, "VCONN power", 55),
    Bit(4, "VCONN required"),
    Bit(3, "VBUS required"),
    Bits(0, 2, "USB SuperSpeed Signaling Support", 61),
};

// VCONN powered device VDO (product type 6, VDM version 2.x)
constexpr FieldRow kVconnPoweredDeviceVdoRows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(21, 23, "VDO Version", 60),
    Bits(17, 20, "Reserved"),
    Bits(15, 16, "Maximum VBUS Voltage", 63),
    Bit(14, "Charge Through Current Support", 64),
    Bit(13, "Reserved"),
    Bits(7, 12, "VBUS Impedance"),
    Bits(1, 6, "Ground Impedance"),
    Bit(0, "Charge Through Support", 65),
};

// Passive cable VDO (cable product type 3, VDM version 2.x)
constexpr FieldRow kPassiveCableVdoRows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(21, 23, "VDO Version", 60),
    Bit(20, "Reserved"),
    Bits(18, 19, "USB Type-C plug to USB Type-C/Captive", 66),
    Bit(17, "EPR Mode Capable", 67),
    Bits(13, 16, "Cable Latency", 68),
    Bits(11, 12, "Cable Termination Type", 69),
    Bits(9, 10, "Maximum VBUS Voltage", 63),
    Bits(7, 8, "Reserved"),
    Bits(5, 6, "VBUS Current Handling Capability", 70),
    Bits(3, 4, "Reserved"),
    Bits(0, 2, "USB Highest Speed", 53),
};

// Passive cable VDO, VDM 1.0 (cable product type 3, VDM version 1.0)
constexpr FieldRow kPassiveCableVdoVdm10Rows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(20, 23, "Reserved"),
    Bits(18, 19, "USB Type-C plug to USB Type-A/B/C/Captive", 71),
    Bit(17, "Reserved"),
    Bits(13, 16, "Cable Latency", 68),
    Bits(11, 12, "Cable Termination Type", 69),
    Bit(10, "SSTX1 Directionality Support", 62),
    Bit(9, "SSTX2 Directionality Support", 62),
    Bit(8, "SSRX1 Directionality Support", 62),
    Bit(7, "SSRX2 Directionality Support", 62),
    Bits(5, 6, "VBUS Current Handling Capability", 70),
    Bit(4, "VBUS through cable"),
    Bit(3, "Reserved"),
    Bits(0, 2, "USB SuperSpeed Signaling Support", 72),
};

// Active cable VDO 1 (cable product type 4, VDM version 2.x)
constexpr FieldRow kActiveCableVdo1Rows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(21, 23, "VDO Version", 60),
    Bit(20, "Reserved"),
    Bits(18, 19, "Connector Type", 66),
    Bit(17, "EPR Mode Capable", 67),
    Bits(13, 16, "Cable Latency", 73),
    Bits(11, 12, "Cable Termination Type", 74),
    Bits(9, 10, "Maximum VBUS Voltage", 63),
    Bit(8, "SBU Supported"),
    Bit(7, "SBU Type", 75),
    Bits(5, 6, "VBUS Current Handling Capability", 70),
    Bit(4, "VBUS Through Cable"),
    Bit(3, "SOP\" Controller Present"),
    Bits(0, 2, "USB Highest Speed (or Reserved)", 53),
};

// Active cable VDO 2 (cable product type 4, VDM version 2.x, object 6)
constexpr FieldRow kActiveCableVdo2Rows[] = {
    Bits(24, 31, "Maximum Operating Temperature"),
    Bits(16, 23, "Shutdown Temperature"),
    Bit(15, "Reserved"),
    Bits(12, 14, "U3/CLd Power", 76),
    Bit(11, "U3 to U0 transition mode", 77),
    Bit(10, "Physical connection (or Reserved)", 78),
    Bit(9, "Active element (or Reserved)", 79),
    Bit(8, "USB4 Supported (or Reserved)", 80),
    Bits(6, 7, "USB 2.0 Hub Hops Consumed"),
    Bit(5, "USB 2.0 Supported", 81),
    Bit(4, "USB 3.2 Supported", 82),
    Bit(3, "USB Lanes Supported", 83),
    Bit(2, "Optically Isolated Active Cable (or Reserved)", 84),
    Bit(1, "USB4 Asymmetric Mode Supported"),
    Bit(0, "USB Gen", 85),
};

// Active cable VDO, VDM 1.0 (cable product type 4, VDM version 1.0)
constexpr FieldRow kActiveCableVdoVdm10Rows[] = {
    Bits(28, 31, "HW Version"),
    Bits(24, 27, "Firmware Version"),
    Bits(20, 23, "Reserved"),
    Bits(18, 19, "USB Type-C plug to USB Type-A/B/C/Captive", 71),
    Bit(17, "Reserved"),
    Bits(13, 16, "Cable Latency", 73),
    Bits(11, 12, "Cable Termination Type", 74),
    Bit(10, "SSTX1 Directionality Support", 62),
    Bit(9, "SSTX2 Directionality Support", 62),
    Bit(8, "SSRX1 Directionality Support", 62),
    Bit(7, "SSRX2 Directionality Support", 62),
    Bits(5, 6, "VBUS Current Handling Capability", 70),
    Bit(4, "VBUS Through Cable"),
    // A typographic closing quote here, unlike the VDM 2.x layout; shown as it is.
    Bit(3, "SOP” Controller Present"),
    Bits(0, 2, "USB SuperSpeed Signaling Support", 72),
};

// ---- VDOs of the other structured commands

// Discover SVIDs VDOs (command 2, from object 2)
constexpr FieldRow kDiscoverSvidsVdosRows[] = {
    Bits(176, 191, "SVID10", 39),
    Bits(160, 175, "SVID11", 39),
    Bits(144, 159, "SVID8", 39),
    Bits(128, 143, "SVID9", 39),
    Bits(112, 127, "SVID6", 39),
    Bits(96, 111, "SVID7", 39),
    Bits(80, 95, "SVID4", 39),
    Bits(64, 79, "SVID5", 39),
    Bits(48, 63, "SVID2", 39),
    Bits(32, 47, "SVID3", 39),
    Bits(16, 31, "SVID0", 39),
    Bits(0, 15, "SVID1", 39),
};

// DisplayPort capabilities VDO (command 3 with SVID FF01h, objects 2 to 7 each)
constexpr FieldRow kDisplayPortCapabilitiesVdoRows[] = {
    Bits(24, 39, "Reserved"),
    Bits(16, 23, "UFP_D Pin Assignments Supported", 86),
    Bits(8, 15, "DFP_D Pin Assignments Supported", 87),
    Bit(7, "USB r2.0 Signaling Not Used", 88),
    Bit(6, "Receptacle Indication", 89),
    Bits(2, 5, "Signaling for Transport of DisplayPort Protocol", 90),
    Bits(0, 1, "Port Capability", 91),
};

// TBT3 Discover Modes VDO from a UFP/DFP (command 3 with SVID 8087h, ordered set SOP)
constexpr FieldRow kTbt3DiscoverModesVdoUfpDfpRows[] = {
    Bits(30, 31, "Reserved for legacy use"),
    Bits(27, 29, "Reserved"),
    Bit(26, "Intel defined"),
    Bits(17, 25, "Reserved"),
    Bit(16, "TBT Adapter", 92),
    Bits(0, 15, "TBT Alternate Mode", 93),
};

// TBT3 Discover Modes VDO from a cable plug (command 3 with SVID 8087h, ordered set SOP'/SOP'')
constexpr FieldRow kTbt3DiscoverModesVdoCablePlugRows[] = {
    Bits(26, 31, "Reserved"),
    Bit(25, "Active_Passive", 94),
    Bit(24, "Reserved"),
    Bit(23, "Active Cable Plug Link Training", 95),
    Bit(22, "Re-timer", 96),
    Bit(21, "Cable Type", 97),
    Bits(19, 20, "TBT_Rounded_Support", 98),
    Bits(16, 18, "Cable Speed", 99),
    Bits(0, 15, "TBT Alternate Mode", 93),
};

// Discover Modes VDOs (command 3 with any other SVID)
constexpr FieldRow kDiscoverModesVdosRows[] = {
    Bits(160, 191, "Mode6"),
    Bits(128, 159, "Mode5"),
    Bits(96, 127, "Mode4"),
    Bits(64, 95, "Mode3"),
    Bits(32, 63, "Mode2"),
    Bits(0, 31, "Mode1"),
};

// TBT3 Enter Mode VDO (command 4 with SVID 8087h, two or more objects)
constexpr FieldRow kTbt3EnterModeVdoRows[] = {
    Bits(30, 31, "Reserved for legacy use"),
    Bits(27, 29, "Reserved"),
    Bit(26, "Intel Defined"),
    Bit(25, "Active_Passive", 94),
    Bit(24, "TBT Adapter", 92),
    Bit(23, "Active Cable Plug Link Training", 95),
    Bit(22, "Re-timer", 96),
    Bit(21, "Cable Type", 97),
    Bits(19, 20, "TBT_Rounded_Support", 98),
    Bits(16, 18, "Cable Speed", 99),
    Bits(0, 15, "TBT Alternate Mode", 93),
};

// Enter Mode VDOs (command 4 with any other SVID, two or more objects)
constexpr FieldRow kEnterModeVdosRows[] = {
    Bits(160, 191, "Mode Specific"),
    Bits(128, 159, "Mode Specific"),
    Bits(96, 127, "Mode Specific"),
    Bits(64, 95, "Mode Specific"),
    Bits(32, 63, "Mode Specific"),
    Bits(0, 31, "Mode Specific"),
};

// DisplayPort status VDO (command 6 (Attention) or 16 (DisplayPort Status Update) with SVID FF01h, two or more objects)
constexpr FieldRow kDisplayPortStatusVdoRows[] = {
    Bits(9, 24, "Reserved"),
    Bit(8, "IRQ_HPD", 100),
    Bit(7, "HPD State", 101),
    Bit(6, "Exit DisplayPort Mode Request", 102),
    Bit(5, "USB Configuration Request", 103),
    Bit(4, "Multi-function Preferred", 104),
    Bit(3, "Enabled", 105),
    Bit(2, "Power Low", 106),
    Bits(0, 1, "DFP_D/UFP_D Connected", 107),
};

// Attention VDOs (command 6 with any other SVID, two or more objects)
constexpr FieldRow kAttentionVdosRows[] = {
    Bits(160, 191, "Mode Specific"),
    Bits(128, 159, "Mode Specific"),
    Bits(96, 127, "Mode Specific"),
    Bits(64, 95, "Mode Specific"),
    Bits(32, 63, "Mode Specific"),
    Bits(0, 31, "Mode Specific"),
};

// DisplayPort configuration VDO (command 17 (DisplayPort Configure) with SVID FF01h, two or more objects)
constexpr FieldRow kDisplayPortConfigurationVdoRows[] = {
    Bits(16, 31, "Reserved"),
    Bits(8, 15, "Configure UFP_U Pin Assignment", 87),
    Bits(6, 7, "Reserved"),
    Bits(2, 5, "Signaling for Transport of DisplayPort Protocol", 108),
    Bits(0, 1, "Select Configuration", 109),
};

constexpr FieldTable kTables[] = {
    {FieldTableId::kUnstructuredVdmHeader, "Unstructured VDM header",
     "Vendor_Defined with B15 clear; also Vendor_Defined_Extended", kUnstructuredVdmHeaderRows},
    {FieldTableId::kStructuredVdmHeaderVersion10, "Structured VDM header, version 1.0",
     "B15 set, B14-13 = 00", kStructuredVdmHeaderVersion10Rows},
    {FieldTableId::kStructuredVdmHeaderEnterExitModeAndAttention, "Structured VDM header, Enter/Exit Mode and Attention",
     "B15 set, version 2.x, command 4, 5 or 6", kStructuredVdmHeaderEnterExitModeAndAttentionRows},
    {FieldTableId::kStructuredVdmHeader, "Structured VDM header",
     "B15 set, version 2.x, any other command", kStructuredVdmHeaderRows},
    {FieldTableId::kIdHeaderVdoUfpDfp, "ID Header VDO from a UFP/DFP",
     "ordered set SOP, VDM version 2.x", kIdHeaderVdoUfpDfpRows},
    {FieldTableId::kIdHeaderVdoUfpDfpVdm10, "ID Header VDO from a UFP/DFP, VDM 1.0",
     "ordered set SOP, VDM version 1.0", kIdHeaderVdoUfpDfpVdm10Rows},
    {FieldTableId::kIdHeaderVdoCablePlug, "ID Header VDO from a cable plug",
     "ordered set SOP'/SOP'', VDM version 2.x", kIdHeaderVdoCablePlugRows},
    {FieldTableId::kIdHeaderVdoCablePlugVdm10, "ID Header VDO from a cable plug, VDM 1.0",
     "ordered set SOP'/SOP'', VDM version 1.0", kIdHeaderVdoCablePlugVdm10Rows},
    {FieldTableId::kCertStatVdo, "Cert Stat VDO",
     "object 3", kCertStatVdoRows},
    {FieldTableId::kProductVdo, "Product VDO",
     "object 4", kProductVdoRows},
    {FieldTableId::kUfpVdoFirstLayout, "UFP VDO, first layout",
     "object 5 (or 5 and 6) with B31-28 = 0", kUfpVdoFirstLayoutRows},
    {FieldTableId::kUfpVdoSecondLayout, "UFP VDO, second layout",
     "B31-28 = 1 or 2", kUfpVdoSecondLayoutRows},
    {FieldTableId::kUfpVdoThirdLayout, "UFP VDO, third layout",
     "B31-28 = 3 or more", kUfpVdoThirdLayoutRows},
    {FieldTableId::kUfpVdo2, "UFP VDO 2",
     "object 6 when B31-28 of the UFP VDO is below 3", kUfpVdo2Rows},
    {FieldTableId::kDfpVdoFirstLayout, "DFP VDO, first layout",
     "B31-28 = 0", kDfpVdoFirstLayoutRows},
    {FieldTableId::kDfpVdoSecondLayout, "DFP VDO, second layout",
     "B31-28 = 1", kDfpVdoSecondLayoutRows},
    {FieldTableId::kDfpVdoThirdLayout, "DFP VDO, third layout",
     "B31-28 = 2 or more", kDfpVdoThirdLayoutRows},
    {FieldTableId::kAlternateModeAdapterVdo, "Alternate mode adapter VDO",
     "product type 5, VDM version 2.x", kAlternateModeAdapterVdoRows},
    {FieldTableId::kAlternateModeAdapterVdoVdm10, "Alternate mode adapter VDO, VDM 1.0",
     "product type 5, VDM version 1.0", kAlternateModeAdapterVdoVdm10Rows},
    {FieldTableId::kVconnPoweredDeviceVdo, "VCONN powered device VDO",
     "product type 6, VDM version 2.x", kVconnPoweredDeviceVdoRows},
    {FieldTableId::kPassiveCableVdo, "Passive cable VDO",
     "cable product type 3, VDM version 2.x", kPassiveCableVdoRows},
    {FieldTableId::kPassiveCableVdoVdm10, "Passive cable VDO, VDM 1.0",
     "cable product type 3, VDM version 1.0", kPassiveCableVdoVdm10Rows},
    {FieldTableId::kActiveCableVdo1, "Active cable VDO 1",
     "cable product type 4, VDM version 2.x", kActiveCableVdo1Rows},
    {FieldTableId::kActiveCableVdo2, "Active cable VDO 2",
     "cable product type 4, VDM version 2.x, object 6", kActiveCableVdo2Rows},
    {FieldTableId::kActiveCableVdoVdm10, "Active cable VDO, VDM 1.0",
     "cable product type 4, VDM version 1.0", kActiveCableVdoVdm10Rows},
    {FieldTableId::kDiscoverSvidsVdos, "Discover SVIDs VDOs",
     "command 2, from object 2", kDiscoverSvidsVdosRows},
    {FieldTableId::kDisplayPortCapabilitiesVdo, "DisplayPort capabilities VDO",
     "command 3 with SVID FF01h, objects 2 to 7 each", kDisplayPortCapabilitiesVdoRows},
    {FieldTableId::kTbt3DiscoverModesVdoUfpDfp, "TBT3 Discover Modes VDO from a UFP/DFP",
     "command 3 with SVID 8087h, ordered set SOP", kTbt3DiscoverModesVdoUfpDfpRows},
    {FieldTableId::kTbt3DiscoverModesVdoCablePlug, "TBT3 Discover Modes VDO from a cable plug",
     "command 3 with SVID 8087h, ordered set SOP'/SOP''", kTbt3DiscoverModesVdoCablePlugRows},
    {FieldTableId::kDiscoverModesVdos, "Discover Modes VDOs",
     "command 3 with any other SVID", kDiscoverModesVdosRows},
    {FieldTableId::kTbt3EnterModeVdo, "TBT3 Enter Mode VDO",
     "command 4 with SVID 8087h, two or more objects", kTbt3EnterModeVdoRows},
    {FieldTableId::kEnterModeVdos, "Enter Mode VDOs",
     "command 4 with any other SVID, two or more objects", kEnterModeVdosRows},
    {FieldTableId::kDisplayPortStatusVdo, "DisplayPort status VDO",
     "command 6 (Attention) or 16 (DisplayPort Status Update) with SVID FF01h, two or more objects", kDisplayPortStatusVdoRows},
    {FieldTableId::kAttentionVdos, "Attention VDOs",
     "command 6 with any other SVID, two or more objects", kAttentionVdosRows},
    {FieldTableId::kDisplayPortConfigurationVdo, "DisplayPort configuration VDO",
     "command 17 (DisplayPort Configure) with SVID FF01h, two or more objects", kDisplayPortConfigurationVdoRows},
};

static_assert(TablesInIdOrder(kTables, FieldTableId::kUnstructuredVdmHeader));

}  // namespace

std::span<const FieldTable> VdmFieldTables() { return kTables; }

}  // namespace kovaro
