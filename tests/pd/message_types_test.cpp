#include <gtest/gtest.h>

#include "packet_builder.h"
#include "pd/message_types.h"

namespace kovaro {
namespace {

using test::HeaderPacket;

constexpr uint16_t kRev20 = 1u << 6;
constexpr uint16_t kRev30 = 2u << 6;
constexpr uint16_t kOneObject = 1u << 12;
constexpr uint16_t kExtendedBit = 1u << 15;

// Expected names by code, from the message type tables; nullptr = no name.
const char* const kControlNames[32] = {
    nullptr, "GoodCRC", "GotoMin (Deprecated)", "Accept", "Reject", "Ping (Deprecated)", "PS_RDY",
    "Get_Source_Cap", "Get_Sink_Cap", "DR_Swap", "PR_Swap", "VCONN_Swap", "Wait", "Soft_Reset",
    "Data_Reset", "Data_Reset_Complete", "Not_Supported", "Get_Source_Cap_Extended", "Get_Status",
    "FR_Swap", "Get_PPS_Status", "Get_Country_Codes", "Get_Sink_Cap_Extended", "Get_Source_Info",
    "Get_Revision",
};
const char* const kDataNames[32] = {
    nullptr, "Source_Capabilities", "Request", "BIST", "Sink_Capabilities", "Battery_Status", "Alert",
    "Get_Country_Info", "Enter_USB", "EPR_Request", "EPR_Mode", "Source_Info", "Revision", nullptr,
    nullptr, "Vendor_Defined",
};
const char* const kExtendedNames[32] = {
    nullptr, "Source_Capabilities_Extended", "Status", "Get_Battery_Cap", "Get_Battery_Status",
    "Battery_Capabilities", "Get_Manufacturer_Info", "Manufacturer_Info", "Security_Request",
    "Security_Response", "Firmware_Update_Request", "Firmware_Update_Response", "PPS_Status",
    "Country_Info", "Country_Codes", "Sink_Capabilities_Extended", "Extended_Control",
    "EPR_Source_Capabilities", "EPR_Sink_Capabilities", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Vendor_Defined_Extended",
};

std::string Expected(const char* name, int code)
{
    return name ? std::string(name) : "Unknown(" + std::to_string(code) + ")";
}

TEST(MessageTypeName, EveryCodeOfEveryClassInRevision30)
{
    struct Class { uint16_t bits; const char* const* names; };
    const Class classes[] = {{0, kControlNames}, {kOneObject, kDataNames}, {kExtendedBit, kExtendedNames}};
    for (const Class& c : classes) {
        for (uint16_t code = 0; code < 32; ++code) {
            const CCCPacket packet = HeaderPacket(kOsSop, uint16_t(kRev30 | c.bits | code));
            EXPECT_EQ(MessageTypeName(packet), Expected(c.names[code], code)) << c.bits << " " << code;
        }
    }
}

TEST(MessageTypeName, DeprecatedNamesDependOnTheRevision)
{
    struct Case { uint16_t revision; uint16_t code; const char* name; };
    const Case cases[] = {
        {0, 2, "GotoMin"}, {1, 2, "GotoMin"}, {2, 2, "GotoMin (Deprecated)"}, {3, 2, "GotoMin (Deprecated)"},
        {0, 5, "Ping"},    {1, 5, "Ping"},    {2, 5, "Ping (Deprecated)"},    {3, 5, "Ping (Deprecated)"},
    };
    for (const Case& c : cases) {
        const CCCPacket packet = HeaderPacket(kOsSop, uint16_t(c.revision << 6 | c.code));
        EXPECT_EQ(MessageTypeName(packet), c.name) << c.revision << " " << c.code;
    }
}

TEST(MessageTypeName, OlderRevisionsUseFourTypeBitsAndNoExtendedBit)
{
    struct Case { uint16_t header; const char* name; };
    const Case cases[] = {
        {kRev20 | kExtendedBit | 0x11, "GoodCRC"},
        {kRev20 | kExtendedBit | kOneObject | 0x11, "Source_Capabilities"},
        {0x1D, "Soft_Reset"},
        {kRev20 | 0x1F, "Data_Reset_Complete"},
        {kRev30 | kExtendedBit | 0x11, "EPR_Source_Capabilities"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageTypeName(HeaderPacket(kOsSop, c.header)), c.name) << std::hex << c.header;
}

TEST(MessageTypeName, ByOrderedSet)
{
    struct Case { uint32_t kind; const char* name; };
    const Case cases[] = {
        {kOsHardReset, "Hard Reset"}, {kOsCableReset, "Cable Reset"}, {kOsNone, "(Unknown OS)"},
        {kOsTooShort, "(Unknown OS)"}, {kOsUnknown, "(Unknown OS)"}, {kOsSopPrime, "Accept"},
        {kOsSopDoublePrime, "Accept"}, {kOsSopPrimeDebug, "Accept"}, {kOsSopDoublePrimeDebug, "Accept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageTypeName(HeaderPacket(c.kind, kRev30 | 3)), c.name) << c.kind;
}

TEST(MessageClasses, ByHeaderAndOrderedSet)
{
    struct Case {
        uint32_t kind;
        uint16_t header;
        bool sop, extended, data, control, reset;
    };
    const Case cases[] = {
        {kOsSop, kRev30 | 1, true, false, false, true, false},
        {kOsSop, kRev30 | kOneObject | 1, true, false, true, false, false},
        {kOsSop, kRev30 | kExtendedBit | 1, true, true, false, false, false},
        {kOsSop, kRev30 | kExtendedBit | kOneObject | 1, true, true, false, false, false},
        {kOsSop, kRev20 | kExtendedBit | 1, true, false, false, true, false},
        {kOsSop, kRev30 | 13, true, false, false, true, true},                 // Soft_Reset
        {kOsSopPrime, kRev20 | 13, true, false, false, true, true},
        {kOsSop, 0x1D, true, false, false, true, true},                        // revision 1.0: 0x1D is 13
        {kOsSop, kRev30 | 0x1D, true, false, false, true, false},
        {kOsSop, kRev30 | kOneObject | 13, true, false, true, false, false},
        {kOsSop, kRev30 | kExtendedBit | 13, true, true, false, false, false},
        {kOsSopDoublePrimeDebug, kRev30 | kOneObject | 1, true, false, true, false, false},
        {kOsHardReset, kRev30 | 13, false, false, false, false, true},
        {kOsCableReset, 0, false, false, false, false, true},
        {kOsUnknown, kRev30 | 13, false, false, false, false, false},
        {kOsTooShort, kRev30 | kExtendedBit | kOneObject, false, false, false, false, false},
        {kOsNone, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const CCCPacket packet = HeaderPacket(c.kind, c.header);
        EXPECT_EQ(IsSopMessage(packet), c.sop) << c.kind << " " << std::hex << c.header;
        EXPECT_EQ(IsExtendedMessage(packet), c.extended) << c.kind << " " << std::hex << c.header;
        EXPECT_EQ(IsDataMessage(packet), c.data) << c.kind << " " << std::hex << c.header;
        EXPECT_EQ(IsControlMessage(packet), c.control) << c.kind << " " << std::hex << c.header;
        EXPECT_EQ(IsResetMessage(packet), c.reset) << c.kind << " " << std::hex << c.header;
    }
}

}  // namespace
}  // namespace kovaro
