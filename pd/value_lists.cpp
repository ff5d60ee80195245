// The value lists that describe field values, by number. An entry matches when
// (value & mask) == its value; the texts are the field list's own, and a
// "%d" in one is filled with the value times the multiplier ("%%" prints a
// percent sign).
#include "pd/field_table.h"

#include <array>

namespace kovaro {
namespace {

using namespace field_data;

constexpr ValueListEntry kValueList1[] = {
    Is(1, "GoodCRC"),
    Is(2, "GotoMin"),
    Is(3, "Accept"),
    Is(4, "Reject"),
    Is(5, "Ping"),
    Is(6, "PS_RDY"),
    Is(7, "Get_Source_Cap"),
    Is(8, "Get_Sink_Cap"),
    Is(9, "DR_Swap"),
    Is(10, "PR_Swap"),
    Is(11, "VCONN_Swap"),
    Is(12, "Wait"),
    Is(13, "Soft_Reset"),
};

constexpr ValueListEntry kValueList2[] = {
    Is(0, "UFP"),
    Is(1, "DFP"),
};

constexpr ValueListEntry kValueList3[] = {
    Is(0, "Revision 1.0"),
    Is(1, "Revision 2.0"),
    Is(2, "Revision 3.0"),
    Is(3, "Reserved"),
};

constexpr ValueListEntry kValueList4[] = {
    Is(0, "Sink"),
    Is(1, "Source"),
};

constexpr ValueListEntry kValueList5[] = {
    Is(1, "GoodCRC"),
    Is(2, "GotoMin (Deprecated)"),
    Is(3, "Accept"),
    Is(4, "Reject"),
    Is(5, "Ping (Depricated)"),
    Is(6, "PS_RDY"),
    Is(7, "Get_Source_Cap"),
    Is(8, "Get_Sink_Cap"),
    Is(9, "DR_Swap"),
    Is(10, "PR_Swap"),
    Is(11, "VCONN_Swap"),
    Is(12, "Wait"),
    Is(13, "Soft_Reset"),
    Is(14, "Data_Reset"),
    Is(15, "Data_Reset_Complete"),
    Is(16, "Not_Supported"),
    Is(17, "Get_Source_Cap_Extended"),
    Is(18, "Get_Status"),
    Is(19, "FR_Swap"),
    Is(20, "Get_PPS_Status"),
    Is(21, "Get_Country_Codes"),
    Is(22, "Get_Sink_Cap_Extended"),
    Is(23, "Get_Source_Info"),
    Is(24, "Get_Revision"),
};

constexpr ValueListEntry kValueList6[] = {
    Is(0, "Control or Data Message"),
    Is(1, "Extended Message"),
};

constexpr ValueListEntry kValueList7[] = {
    Is(0, "Message originated from a DFP or UFP"),
    Is(1, "Message originated from a Cable Plug"),
};

constexpr ValueListEntry kValueList8[] = {
    Is(0, "Fixed supply (Vmin=Vmax)"),
    Is(1, "Battery"),
    Is(2, "Variable Supply (non-Battery)"),
    Is(3, "Augmented Power Data Object (APDO)"),
};

constexpr ValueListEntry kValueList9[] = {
    AnyValue("%d [mV]", 50),
};

constexpr ValueListEntry kValueList10[] = {
    AnyValue("%d [mA]", 10),
};

constexpr ValueListEntry kValueList11[] = {
    Is(0, "Fixed supply (Vmin=Vmax)"),
    Is(1, "Battery"),
    Is(2, "Variable Supply (non-Battery)"),
};

constexpr ValueListEntry kValueList12[] = {
    AnyValue("%d [mW]", 250),
};

constexpr ValueListEntry kValueList13[] = {
    Is(0, "SPR Programmable Power Supply"),
    Is(1, "EPR Adjustable Voltage Supply"),
    Is(2, "SPR Adjustable Voltage Supply"),
};

constexpr ValueListEntry kValueList14[] = {
    AnyValue("%d [mV]", 100),
};

constexpr ValueListEntry kValueList15[] = {
    AnyValue("%d [mA]", 50),
};

constexpr ValueListEntry kValueList16[] = {
    AnyValue("%d [W]", 1),
};

constexpr ValueListEntry kValueList17[] = {
    Is(0, "Fast Swap not supported"),
    Is(1, "Default USB Power"),
    Is(2, "1.5A @ 5V"),
    Is(3, "3.0A @ 5V"),
};

constexpr ValueListEntry kValueList18[] = {
    Is(0, "SPR Programmable Power Supply"),
    Is(1, "EPR Adjustable Voltage Supply"),
    Is(2, "SPR Adjustable Voltage Supply"),
};

constexpr ValueListEntry kValueList19[] = {
    AnyValue("%d [mV]", 20),
};

constexpr ValueListEntry kValueList20[] = {
    AnyValue("%d [mV]", 25),
};

constexpr ValueListEntry kValueList21[] = {
    Is(5, "BIST Carrier Mode"),
    Is(8, "BIST Test Data"),
    Is(9, "BIST Shared Test Mode Entry"),
    Is(10, "BIST Shared Test Mode Exit"),
};

constexpr ValueListEntry kValueList22[] = {
    Is(65535, "Battery's SoC unknown"),
    AnyValue("Battery's SoC %d [mWH] increments", 100),
};

constexpr ValueListEntry kValueList23[] = {
    Is(0, "Battery is Charging"),
    Is(1, "Battery is Discharging"),
    Is(2, "Battery is Idle"),
};

constexpr ValueListEntry kValueList24[] = {
    Is(1, "Power state change (DFP only)"),
    Is(2, "Power button press (UFP only)"),
    Is(3, "Power button release (UFP only)"),
    Is(4, "Controller initiated wake (UFP only)"),
    Is(5, "Source is about to reduce Source Capabilities (Source only)"),
};

constexpr ValueListEntry kValueList25[] = {
    Is(0, "USB 2.0"),
    Is(1, "USB 3.2"),
    Is(2, "USB4"),
};

constexpr ValueListEntry kValueList26[] = {
    Is(0, "Not capable of operating as a USB4 Device"),
    Is(1, "Capable of operating as a USB4 Device"),
};

constexpr ValueListEntry kValueList27[] = {
    Is(0, "Not capable of operating as a USB 3.2 Device"),
    Is(1, "Capable of operating as a USB 3.2 Device"),
};

constexpr ValueListEntry kValueList28[] = {
    Is(0, "USB 2.0 only, no SuperSpeed support"),
    Is(1, "USB 3.2 Gen1"),
    Is(2, "USB 3.2 Gen2 and USB4 Gen2"),
    Is(3, "USB4 Gen3"),
    Is(4, "USB4 Gen4"),
};

constexpr ValueListEntry kValueList29[] = {
    Is(0, "Passive"),
    Is(1, "Active Re-timer"),
    Is(2, "Active Re-driver"),
    Is(3, "Optically Isolated"),
};

constexpr ValueListEntry kValueList30[] = {
    Is(0, "VBUS is not supported"),
    Is(2, "3A"),
    Is(3, "5A"),
};

constexpr ValueListEntry kValueList31[] = {
    Is(1, "USB4 PCIe tunneling supported by the host"),
};

constexpr ValueListEntry kValueList32[] = {
    Is(1, "USB4 DP tunneling supported by the host"),
};

constexpr ValueListEntry kValueList33[] = {
    Is(1, "TBT3 is supported by the host's USB4 Connection Manager"),
};

constexpr ValueListEntry kValueList34[] = {
    Is(1, "Enter"),
    Is(2, "Enter Acknowledged"),
    Is(3, "Enter Succeeded"),
    Is(4, "Enter Failed"),
    Is(5, "Exit"),
};

constexpr ValueListEntry kValueList35[] = {
    Is(0, "Managed Capability Port"),
    Is(1, "Guaranteed Capability Port"),
};

constexpr ValueListEntry kValueList36[] = {
    Is(0, "Non DPS port"),
    Is(1, "DPS Port"),
};

constexpr ValueListEntry kValueList37[] = {
    AnyValue("%d [mW]", 500),
};

constexpr ValueListEntry kValueList38[] = {
    Is(0, "Unstructured VDM"),
    Is(1, "Structured VDM"),
};

constexpr ValueListEntry kValueList39[] = {
    Is(65280, "Standard ID"),
    Is(65281, "VESA/DisplayPort"),
    Is(32903, "Intel/TBT3"),
};

constexpr ValueListEntry kValueList40[] = {
    Is(0, "Version 1.0"),
    Is(1, "Version 2.0"),
};

constexpr ValueListEntry kValueList41[] = {
    Is(0, "REQ (Request from Initiator Port)"),
    Is(1, "ACK (Acknowledge Response from Responder Port)"),
    Is(2, "NAK (Negative Acknowledge Response from Responder Port)"),
    Is(3, "BUSY (Busy Response from Responder Port)"),
};

constexpr ValueListEntry kValueList42[] = {
    Is(1, "Discover Identity"),
    Is(2, "Discover SVIDs"),
    Is(3, "Discover Modes"),
    Is(4, "Enter Mode"),
    Is(5, "Exit Mode"),
    Is(6, "Attention"),
};

constexpr ValueListEntry kValueList43[] = {
    Is(0, "Version 1.0"),
    Is(1, "Version 2.x"),
};

constexpr ValueListEntry kValueList44[] = {
    Is(0, "Version 2.0"),
    Is(1, "Version 2.1"),
};

constexpr ValueListEntry kValueList45[] = {
    Is(7, "Exit all Active Modes"),
};

constexpr ValueListEntry kValueList46[] = {
    Is(0, "Not a UFP"),
    Is(1, "PDUSB Hub"),
    Is(2, "PDUSB Peripheral"),
    Is(3, "PSD"),
};

constexpr ValueListEntry kValueList47[] = {
    Is(0, "Not a DFP"),
    Is(1, "PDUSB Hub"),
    Is(2, "PDUSB Host"),
    Is(3, "Power Brick"),
};

constexpr ValueListEntry kValueList48[] = {
    Is(0, "Reserved, for compatibility with legacy systems"),
    Is(2, "USB Type-C Receptacle"),
    Is(3, "USB Type-C Plug"),
};

constexpr ValueListEntry kValueList49[] = {
    Is(0, "Undefined"),
    Is(1, "PDUSB Hub"),
    Is(2, "PDUSB Peripheral"),
    Is(5, "Alternate Mode Adapter (AMA)"),
};

constexpr ValueListEntry kValueList50[] = {
    Is(0, "Not a Cable Plug/VPD"),
    Is(3, "Passive Cable"),
    Is(4, "Active Cable"),
    Is(6, "VCONN-Powered USSB Device(VPD)"),
};

constexpr ValueListEntry kValueList51[] = {
    Is(0, "Undefined"),
    Is(3, "Passive Cable"),
    Is(4, "Active Cable"),
};

constexpr ValueListEntry kValueList52[] = {
    Is(0, "Version 1.0"),
    Is(1, "Version 1.1"),
    Is(2, "Version 1.2"),
    Is(3, "Version 1.3"),
};

constexpr ValueListEntry kValueList53[] = {
    Is(0, "USB 2.0 only, no SuperSpeed support"),
    Is(1, "USB 3.2 Gen1"),
    Is(2, "USB 3.2 / USB4 Gen2"),
    Is(3, "USB4 Gen3"),
    Is(4, "USB4 Gen4"),
};

constexpr ValueListEntry kValueList54[] = {
    Is(2, "USB Type-C Receptacle"),
    Is(3, "USB Type-C Captive Plug"),
};

constexpr ValueListEntry kValueList55[] = {
    Is(0, "1W"),
    Is(1, "1.5W"),
    Is(2, "2W"),
    Is(3, "3W"),
    Is(4, "4W"),
    Is(5, "5W"),
    Is(6, "6W"),
};

constexpr ValueListEntry kValueList56[] = {
    Is(0, "No"),
    Is(1, "Yes"),
};

constexpr ValueListEntry kValueList57[] = {
    Is(0, "Yes"),
    Is(1, "No"),
};

constexpr ValueListEntry kValueList58[] = {
    AnyValue("%d [W]", 1),
};

constexpr ValueListEntry kValueList59[] = {
    Is(0, "Version 1.0"),
    Is(1, "Version 1.1"),
    Is(2, "Version 1.2"),
};

constexpr ValueListEntry kValueList60[] = {
    Is(0, "Version 1.0"),
    Is(1, "Version 1.1"),
    Is(2, "Version 1.2"),
    Is(3, "Version 1.3"),
};

constexpr ValueListEntry kValueList61[] = {
    Is(0, "USB 2.0 only"),
    Is(1, "USB 3.2 Gen1 and USB 2.0"),
    Is(2, "USB 3.2 Gen1, Gen2 and USB 2.0"),
    Is(3, "USB 2.0 billboard only"),
};

constexpr ValueListEntry kValueList62[] = {
    Is(0, "Fixed"),
    Is(1, "Configurable"),
};

constexpr ValueListEntry kValueList63[] = {
    Is(0, "20V"),
    Is(1, "30V (Deprecated)"),
    Is(2, "40V (Deprecated)"),
    Is(3, "50V"),
};

constexpr ValueListEntry kValueList64[] = {
    Is(0, "3A capable (Charge Through Support bit = 0b: Reserved, Shall be set to zero)"),
    Is(1, "5A capable (Charge Through Support bit = 0b: Reserved, Shall be set to zero)"),
};

constexpr ValueListEntry kValueList65[] = {
    Is(0, "the VPD does not support Charge Through"),
    Is(1, "the VPD supports Charge Through"),
};

constexpr ValueListEntry kValueList66[] = {
    Is(2, "USB Type-C"),
    Is(3, "Captive"),
};

constexpr ValueListEntry kValueList67[] = {
    Is(0, "Cable is not EPR Mode Capable"),
    Is(1, "Cable is EPR Mode Capable"),
};

constexpr ValueListEntry kValueList68[] = {
    Is(1, "<10ns (-1m)"),
    Is(2, "10ns to 20ns (-2m)"),
    Is(3, "20ns to 30ns (-3m)"),
    Is(4, "30ns to 40ns (-4m)"),
    Is(5, "40ns to 50ns (-5m)"),
    Is(6, "50ns to 60ns (-6m)"),
    Is(7, "60ns to 70ns (-7m)"),
    Is(8, "> 70ns (>-7m)"),
};

constexpr ValueListEntry kValueList69[] = {
    Is(0, "VCONN not required"),
    Is(1, "VCONN required"),
};

constexpr ValueListEntry kValueList70[] = {
    Is(1, "3A"),
    Is(2, "5A"),
};

constexpr ValueListEntry kValueList71[] = {
    Is(0, "USB Type-A"),
    Is(1, "USB Type-B"),
    Is(2, "USB Type-C"),
    Is(3, "Captive"),
};

constexpr ValueListEntry kValueList72[] = {
    Is(0, "USB 2.0 only, no SuperSpeed support"),
    Is(1, "USB 3.2 Gen1"),
    Is(2, "USB 3.2 Gen1 and Gen2"),
};

constexpr ValueListEntry kValueList73[] = {
    Is(1, "<10ns (-1m)"),
    Is(2, "10ns to 20ns (-2m)"),
    Is(3, "20ns to 30ns (-3m)"),
    Is(4, "30ns to 40ns (-4m)"),
    Is(5, "40ns to 50ns (-5m)"),
    Is(6, "50ns to 60ns (-6m)"),
    Is(7, "60ns to 70ns (-7m)"),
    Is(8, "1000ns (-100m)"),
    Is(9, "2000ns (-200m)"),
    Is(10, "3000ns (-300m)"),
};

constexpr ValueListEntry kValueList74[] = {
    Is(2, "One end Active, one end passive, VCONN required"),
    Is(3, "Both ends Active, VCONN required"),
};

constexpr ValueListEntry kValueList75[] = {
    Is(0, "SBU is passive"),
    Is(1, "SBU is active"),
};

constexpr ValueListEntry kValueList76[] = {
    Is(0, ">10mW"),
    Is(1, "5-10mW"),
    Is(2, "1-5mW"),
    Is(3, "0.5-1mW"),
    Is(4, ">0.2-0.5mW"),
    Is(5, ">50-200uW"),
    Is(6, "<50uW"),
};

constexpr ValueListEntry kValueList77[] = {
    Is(0, "U3 to U0 direct"),
    Is(1, "U3 to U0 through U3S"),
};

constexpr ValueListEntry kValueList78[] = {
    Is(0, "Copper"),
    Is(1, "Optical"),
};

constexpr ValueListEntry kValueList79[] = {
    Is(0, "Active Redriver"),
    Is(1, "Active Retimer"),
};

constexpr ValueListEntry kValueList80[] = {
    Is(0, "USB4 supported"),
    Is(1, "USB4 not supported"),
};

constexpr ValueListEntry kValueList81[] = {
    Is(0, "USB 2.0 supported"),
    Is(1, "USB 2.0 not supported"),
};

constexpr ValueListEntry kValueList82[] = {
    Is(0, "USB 3.2 SuperSpeed supported"),
    Is(1, "USB 3.2 SuperSpeed not supported"),
};

constexpr ValueListEntry kValueList83[] = {
    Is(0, "One lane"),
    Is(1, "Two lanes"),
};

constexpr ValueListEntry kValueList84[] = {
    Is(0, "No"),
    Is(1, "Yes"),
};

constexpr ValueListEntry kValueList85[] = {
    Is(0, "Gen 1"),
    Is(1, "Gen 2 or higher"),
};

constexpr ValueListEntry kValueList86[] = {
    Is(0, "Pin Assignments are not supported"),
    BitsSet(0x1, "Pin Assignment A"),
    BitsSet(0x2, "Pin Assignment B"),
    BitsSet(0x4, "Pin Assignment C"),
    BitsSet(0x8, "Pin Assignment D"),
    BitsSet(0x10, "Pin Assignment E"),
};

constexpr ValueListEntry kValueList87[] = {
    Is(0, "Pin Assignments are not supported"),
    BitsSet(0x1, "Pin Assignment A"),
    BitsSet(0x2, "Pin Assignment B"),
    BitsSet(0x4, "Pin Assignment C"),
    BitsSet(0x8, "Pin Assignment D"),
    BitsSet(0x10, "Pin Assignment E"),
    BitsSet(0x20, "Pin Assignment F"),
};

constexpr ValueListEntry kValueList88[] = {
    Is(0, "USB r2.0 signaling may be required on A6-A7 or B6-B7 while in DisplayPort Configuration"),
    Is(1, "USB r2.0 signaling is not required on A6-A7 or B6-B7 while in DisplayPort Configuration"),
};

constexpr ValueListEntry kValueList89[] = {
    Is(0, "DisplayPort interface is presented on a USB Type-C Plug"),
    Is(1, "DisplayPort interface is presented on a USB Type-C Receptacle"),
};

constexpr ValueListEntry kValueList90[] = {
    BitsSet(0x1, "Supports DP v1.3 signaling rates and electrical specification"),
    BitsSet(0x2, "Supports USB Gen2 signaling rate and electrical specification"),
};

constexpr ValueListEntry kValueList91[] = {
    Is(1, "UFP_D-cabable"),
    Is(2, "DFP_D-capable"),
    Is(3, "Both DFP_D and UFP_D-capable"),
};

constexpr ValueListEntry kValueList92[] = {
    Is(0, "TBT3 Adapter"),
    Is(1, "TBT2 Legacy Adapter"),
};

constexpr ValueListEntry kValueList93[] = {
    Is(1, "TBT Mode"),
};

constexpr ValueListEntry kValueList94[] = {
    Is(0, "Passive cable"),
    Is(1, "Active cable"),
};

constexpr ValueListEntry kValueList95[] = {
    Is(0, "Active with bi-directional LSRX communication or when Passive"),
    Is(1, "Active with uni-directional LSRX communication"),
};

constexpr ValueListEntry kValueList96[] = {
    Is(0, "Not re-timer"),
    Is(1, "Re-timer"),
};

constexpr ValueListEntry kValueList97[] = {
    Is(0, "Non-Optical"),
    Is(1, "Optical"),
};

constexpr ValueListEntry kValueList98[] = {
    Is(0, "3rd Gen Non-Rounded TBT"),
    Is(1, "3rd & 4th Gen Rounded and Non-Rounded TBT"),
};

constexpr ValueListEntry kValueList99[] = {
    Is(1, "USB3.1 Gen1 Cable (10 Gbps TBT support)"),
    Is(2, "10 Gbps (USB 3.2 Gen1 and Gen2 passive cables)"),
    Is(3, "10 Gbps and 20 Gbps (TBT 3rd Gen active cables and 20 Gbps passive cables)"),
};

constexpr ValueListEntry kValueList100[] = {
    Is(0, "No IRQ_HPD since last status message"),
    Is(1, "IRQ_HPD"),
};

constexpr ValueListEntry kValueList101[] = {
    Is(0, "HPD_Low"),
    Is(1, "HPD_High"),
};

constexpr ValueListEntry kValueList102[] = {
    Is(0, "Maintain current mode."),
    Is(1, "Request exit from DisplayPort Mode."),
};

constexpr ValueListEntry kValueList103[] = {
    Is(0, "Maintain current configuration."),
    Is(1, "Request switch to USB Configuration."),
};

constexpr ValueListEntry kValueList104[] = {
    Is(0, "No preference for Multi-function."),
    Is(1, "Multi-function preferred."),
};

constexpr ValueListEntry kValueList105[] = {
    Is(0, "Adaptor DisplayPort functionality is disabled."),
    Is(1, "Adaptor DisplayPort functionality is enabled and operational."),
};

constexpr ValueListEntry kValueList106[] = {
    Is(0, "Adaptor is functioning normally or is disabled."),
    Is(1, "Adaptor has detected low power and disabled."),
};

constexpr ValueListEntry kValueList107[] = {
    Is(0, "Neither DFP_D nor UFP_D is connected, or Adaptor is disabled."),
    Is(1, "DFP_D is connected."),
    Is(2, "UFP_D is connected."),
    Is(3, "Both DFP_D and UFP_D are connected."),
};

constexpr ValueListEntry kValueList108[] = {
    Is(0, "Signaling unspecified"),
    Is(1, "Select DP v1.3 signaling rates and electrical settings"),
    Is(2, "Select Gen2 signaling rates and electrical specifications"),
};

constexpr ValueListEntry kValueList109[] = {
    Is(0, "Set configuration for USB"),
    Is(1, "Set configuration for UFP_U as DFP_D"),
    Is(2, "Set configuration for UFP_U as UFP_D"),
};

constexpr ValueListEntry kValueList110[] = {
    Is(0, "No internal Battery"),
    Is(1, "Internal Battery present"),
};

constexpr ValueListEntry kValueList111[] = {
    Is(0, "External supply is constrained"),
    Is(1, "External supply is unconstrained"),
};

constexpr ValueListEntry kValueList112[] = {
    Is(0, "No external supply"),
    Is(1, "External supply present"),
};

constexpr ValueListEntry kValueList113[] = {
    Is(0, "[IEC 60950-1] (default)"),
    Is(1, "[IEC 62368-1] TS1"),
    Is(2, "[IEC 62368-1] TS2"),
};

constexpr ValueListEntry kValueList114[] = {
    AnyValue("%d [%%]", 5),
};

constexpr ValueListEntry kValueList115[] = {
    AnyValue("%d [ms]", 20),
};

constexpr ValueListEntry kValueList116[] = {
    AnyValue("%d [%%]", 10),
};

constexpr ValueListEntry kValueList117[] = {
    Is(0, "feature not supported"),
};

constexpr ValueListEntry kValueList118[] = {
    Is(0, "25%% IoC (default)"),
    Is(1, "90%% IoC"),
};

constexpr ValueListEntry kValueList119[] = {
    Is(0, "150mA/us Load Step (default)"),
    Is(1, "500mA/us Load Step"),
};

constexpr ValueListEntry kValueList120[] = {
    Is(0, "Off LED"),
    Is(1, "On LED"),
    Is(2, "Blinking LED"),
    Is(3, "Breathing LED"),
};

constexpr ValueListEntry kValueList121[] = {
    Is(0, "Status not supported"),
    Is(1, "S0"),
    Is(2, "Modern Standby"),
    Is(3, "S3"),
    Is(4, "S4"),
    Is(5, "S5 (Off with battery, wake events supported)"),
    Is(6, "S3 (Off with no battery, wake events not supported)"),
};

constexpr ValueListEntry kValueList122[] = {
    Is(0, "Not Supported"),
    Is(1, "Normal"),
    Is(2, "Warning"),
    Is(3, "Over temperature"),
};

constexpr ValueListEntry kValueList123[] = {
    Is(0, "DC"),
    Is(1, "AC"),
};

constexpr ValueListEntry kValueList124[] = {
    Is(0, "feature not supported"),
    Is(1, "temperature is less than 2 degree Celsius"),
    AnyValue("%d [degree Celsius]", 1),
};

constexpr ValueListEntry kValueList125[] = {
    Is(0, "Battery not present"),
    Is(65535, "unknown"),
    AnyValue("%d [mWH]", 100),
};

constexpr ValueListEntry kValueList126[] = {
    Is(0, "Port/Cable Plug"),
    Is(1, "Battery"),
};

constexpr ValueListEntry kValueList127[] = {
    Is(129, "GET_DIGESTS"),
    Is(130, "GET_CERTIFICATE"),
    Is(131, "CHALLENGE"),
};

constexpr ValueListEntry kValueList128[] = {
    Is(1, "USB Type-C Authentication  Protocol Version 1.0"),
};

constexpr ValueListEntry kValueList129[] = {
    AnyValue("Slot number of the target Certificate Chain to read from.", 1),
};

constexpr ValueListEntry kValueList130[] = {
    AnyValue("Slot number of the recipient's Certificate Chain that will be used for Authentication.", 1),
};

constexpr ValueListEntry kValueList131[] = {
    Is(1, "DIGESTS"),
    Is(2, "CERTIFICATE"),
    Is(3, "CHALLENGE_AUTH"),
    Is(127, "ERROR"),
};

constexpr ValueListEntry kValueList132[] = {
    Is(1, "INVALID_REQUEST"),
    Is(2, "UNSUPPORTED_PROTOCOL"),
    Is(3, "BUSY"),
    Is(4, "UNSPECIFIED"),
};

constexpr ValueListEntry kValueList133[] = {
    Is(129, "GET_FW_ID"),
    Is(130, "PDFU_INITIATE"),
    Is(131, "PDFU_DATA"),
    Is(132, "PDFU_DATA_NR"),
    Is(133, "PDFU_VALIDATE"),
    Is(134, "PDFU_ABORT"),
    Is(135, "PDFU_DATA_PAUSE"),
    Is(255, "VENDOR_SPECIFIC"),
};

constexpr ValueListEntry kValueList134[] = {
    Is(1, "USB PD Firmware Update Protocol Version 1.0"),
};

constexpr ValueListEntry kValueList135[] = {
    Is(1, "GET_FW_ID"),
    Is(2, "PDFU_INITIATE"),
    Is(3, "PDFU_DATA"),
    Is(5, "PDFU_VALIDATE"),
    Is(7, "PDFU_DATA_PAUSE"),
    Is(127, "VENDOR_SPECIFIC"),
};

constexpr ValueListEntry kValueList136[] = {
    Is(255, "The Source does not support this filed."),
    AnyValue("Source's output current is %d [mA].", 50),
};

constexpr ValueListEntry kValueList137[] = {
    Is(65535, "The Source does not support this filed."),
    AnyValue("Source's output voltage is %d [mV].", 20),
};

constexpr ValueListEntry kValueList138[] = {
    Is(1, "Version 1.0"),
};

constexpr ValueListEntry kValueList139[] = {
    Is(1, "EPR_GetSource_Cap"),
    Is(2, "EPR_Get_Sink_Cap"),
    Is(3, "EPR_KeepAlive"),
    Is(4, "EPR_KeepAlive_Ack"),
};

constexpr ValueListEntry kValueList140[] = {
    Is(1, "Source_Capabilities"),
    Is(2, "Request"),
    Is(3, "BIST"),
    Is(4, "Sink_Capabilities"),
    Is(15, "Vendor_Defined"),
};

constexpr ValueListEntry kValueList141[] = {
    Is(1, "Source_Capabilities"),
    Is(2, "Request"),
    Is(3, "BIST"),
    Is(4, "Sink_Capabilities"),
    Is(5, "Battery_Status"),
    Is(6, "Alert"),
    Is(7, "Get_Country_Info"),
    Is(8, "Enter_USB"),
    Is(9, "EPR_Request"),
    Is(10, "EPR_Mode"),
    Is(11, "Source_Info"),
    Is(12, "Revision"),
    Is(15, "Vendor_Defined"),
};

constexpr ValueListEntry kValueList142[] = {
    Is(1, "Source_Capabilities_Extended"),
    Is(2, "Status"),
    Is(3, "Get_Battery_Cap"),
    Is(4, "Get_Battery_Status"),
    Is(5, "Battery_Capabilities"),
    Is(6, "Get_Manufacturer_Info"),
    Is(7, "Manufacturer_Info"),
    Is(8, "Security_Request"),
    Is(9, "Security_Response"),
    Is(10, "Firmware_Update_Request"),
    Is(11, "Firmware_Update_Response"),
    Is(12, "PPS_Status"),
    Is(14, "Country_Codes"),
    Is(13, "Country_Info"),
    Is(15, "Sink_Capabilities_Extended"),
    Is(16, "Extended_Control"),
    Is(17, "EPR_Source_Capabilities"),
    Is(18, "EPR_Sink_Capabilities"),
    Is(30, "Vendor_Defined_Extended"),
};

constexpr ValueListEntry kValueList143[] = {
    Is(1, "Discover Identity"),
    Is(2, "Discover SVIDs"),
    Is(3, "Discover Modes"),
    Is(4, "Enter Mode"),
    Is(5, "Exit Mode"),
    Is(6, "Attention"),
    Is(16, "DisplayPort Status Update"),
    Is(17, "DisplayPort Configure"),
};

constexpr std::array<ValueList, kValueListCount> kValueLists = {{
    {1, kValueList1},
    {2, kValueList2},
    {3, kValueList3},
    {4, kValueList4},
    {5, kValueList5},
    {6, kValueList6},
    {7, kValueList7},
    {8, kValueList8},
    {9, kValueList9},
    {10, kValueList10},
    {11, kValueList11},
    {12, kValueList12},
    {13, kValueList13},
    {14, kValueList14},
    {15, kValueList15},
    {16, kValueList16},
    {17, kValueList17},
    {18, kValueList18},
    {19, kValueList19},
    {20, kValueList20},
    {21, kValueList21},
    {22, kValueList22},
    {23, kValueList23},
    {24, kValueList24},
    {25, kValueList25},
    {26, kValueList26},
    {27, kValueList27},
    {28, kValueList28},
    {29, kValueList29},
    {30, kValueList30},
    {31, kValueList31},
    {32, kValueList32},
    {33, kValueList33},
    {34, kValueList34},
    {35, kValueList35},
    {36, kValueList36},
    {37, kValueList37},
    {38, kValueList38},
    {39, kValueList39},
    {40, kValueList40},
    {41, kValueList41},
    {42, kValueList42},
    {43, kValueList43},
    {44, kValueList44},
    {45, kValueList45},
    {46, kValueList46},
    {47, kValueList47},
    {48, kValueList48},
    {49, kValueList49},
    {50, kValueList50},
    {51, kValueList51},
    {52, kValueList52},
    {53, kValueList53},
    {54, kValueList54},
    {55, kValueList55},
    {56, kValueList56},
    {57, kValueList57},
    {58, kValueList58},
    {59, kValueList59},
    {60, kValueList60},
    {61, kValueList61},
    {62, kValueList62},
    {63, kValueList63},
    {64, kValueList64},
    {65, kValueList65},
    {66, kValueList66},
    {67, kValueList67},
    {68, kValueList68},
    {69, kValueList69},
    {70, kValueList70},
    {71, kValueList71},
    {72, kValueList72},
    {73, kValueList73},
    {74, kValueList74},
    {75, kValueList75},
    {76, kValueList76},
    {77, kValueList77},
    {78, kValueList78},
    {79, kValueList79},
    {80, kValueList80},
    {81, kValueList81},
    {82, kValueList82},
    {83, kValueList83},
    {84, kValueList84},
    {85, kValueList85},
    {86, kValueList86},
    {87, kValueList87},
    {88, kValueList88},
    {89, kValueList89},
    {90, kValueList90},
    {91, kValueList91},
    {92, kValueList92},
    {93, kValueList93},
    {94, kValueList94},
    {95, kValueList95},
    {96, kValueList96},
    {97, kValueList97},
    {98, kValueList98},
    {99, kValueList99},
    {100, kValueList100},
    {101, kValueList101},
    {102, kValueList102},
    {103, kValueList103},
    {104, kValueList104},
    {105, kValueList105},
    {106, kValueList106},
    {107, kValueList107},
    {108, kValueList108},
    {109, kValueList109},
    {110, kValueList110},
    {111, kValueList111},
    {112, kValueList112},
    {113, kValueList113},
    {114, kValueList114},
    {115, kValueList115},
    {116, kValueList116},
    {117, kValueList117},
    {118, kValueList118},
    {119, kValueList119},
    {120, kValueList120},
    {121, kValueList121},
    {122, kValueList122},
    {123, kValueList123},
    {124, kValueList124},
    {125, kValueList125},
    {126, kValueList126},
    {127, kValueList127},
    {128, kValueList128},
    {129, kValueList129},
    {130, kValueList130},
    {131, kValueList131},
    {132, kValueList132},
    {133, kValueList133},
    {134, kValueList134},
    {135, kValueList135},
    {136, kValueList136},
    {137, kValueList137},
    {138, kValueList138},
    {139, kValueList139},
    {140, kValueList140},
    {141, kValueList141},
    {142, kValueList142},
    {143, kValueList143},
}};

constexpr bool NumberedInOrder()
{
    for (std::size_t i = 0; i < kValueLists.size(); ++i)
        if (kValueLists[i].number != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(NumberedInOrder(), "FindValueList indexes the lists by number");

}  // namespace

std::span<const ValueList> AllValueLists() { return kValueLists; }

const ValueList* FindValueList(int number)
{
    if (number < 1 || number > kValueListCount)
        return nullptr;
    return &kValueLists[static_cast<std::size_t>(number - 1)];
}

}  // namespace kovaro
