#include <gtest/gtest.h>

#include "message_builder.h"
#include "pd/vdm_description.h"

namespace kovaro {
namespace {

using test::DataMessage;

constexpr uint16_t kVdmRev30 = 0x008F;  // Vendor_Defined, revision 3.0
constexpr uint16_t kVdmRev20 = 0x004F;

constexpr uint32_t Vdm(uint32_t svid, uint32_t command, uint32_t type = 0, uint32_t position = 0,
                       uint32_t major = 1, uint32_t minor = 0)
{
    return svid << 16 | 1u << 15 | major << 13 | minor << 11 | position << 8 | type << 6 | command;
}
constexpr uint32_t IdHeader(uint32_t product, uint32_t dfpProduct = 0, uint32_t vid = 0, uint32_t flags = 0)
{
    return product << 27 | dfpProduct << 23 | vid | flags;
}
constexpr uint32_t B(int bit) { return 1u << bit; }
constexpr uint32_t F(uint32_t value, int shift) { return value << shift; }

TEST(SvidName, KnownNamesAndHex)
{
    const std::pair<uint16_t, const char*> cases[] = {
        {0xFF00, "StdID"}, {0xFF01, "DisplayPort"}, {0x8087, "TBT3"},
        {0x0000, "0000h"}, {0xFF02, "FF02h"},       {0x04E8, "04E8h"},
    };
    for (const auto& [svid, name] : cases)
        EXPECT_EQ(SvidName(svid), name);
}

TEST(VdmDescription, HeaderLine)
{
    struct Case {
        std::vector<uint32_t> objects;
        const char* text;
    };
    const Case cases[] = {
        {{}, "No VDM Header."},
        {{0x12340005}, "<Unstructured VDM> VID=1234h VendorData=0005h(5)"},
        {{0xFF017FFF, 0x11111111}, "<Unstructured VDM> VID=FF01h VendorData=7FFFh(32767)"},
        {{Vdm(0xFF00, 1)}, "Discover Identity (Request) (SVID=StdID)(Object Position=0)(Ver.2.0)"},
        {{Vdm(0xFF01, 5, 1, 7, 1, 1)}, " Exit Mode (ACK) (SVID=DisplayPort)(Exit all Active Modes)(Ver.2.1)"},
        {{Vdm(0x1234, 6, 3, 1, 0, 0)}, " Attention (BUSY) (SVID=1234h)(Object Position=1)(Ver.1.0)"},
        {{Vdm(0x8087, 4, 2, 6, 1, 2)}, "Enter Mode (NAK) (SVID=TBT3)(Object Position=6)(Ver.2.x)"},
        {{Vdm(0x8087, 2, 1, 0, 1, 3)}, "Discover SVIDs (ACK) (SVID=TBT3)(Object Position=0)(Ver.2.x)"},
        {{Vdm(0xFF01, 3, 0, 0, 2, 0)}, "Discover Modes (Request) (SVID=DisplayPort)(Object Position=0)(Unknown Ver.)"},
        {{Vdm(0xFF01, 3, 0, 0, 3, 3)}, "Discover Modes (Request) (SVID=DisplayPort)(Object Position=0)(Unknown Ver.)"},
        {{Vdm(0xFF01, 7)}, "(Invalid Command 7) (Request) (SVID=DisplayPort)(Object Position=0)(Ver.2.0)"},
        {{Vdm(0xFF01, 15)}, "(Invalid Command 15) (Request) (SVID=DisplayPort)(Object Position=0)(Ver.2.0)"},
        {{Vdm(0xFF01, 16, 1, 1)}, "DisplayPort Status Update (ACK) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)"},
        {{Vdm(0xFF01, 17, 1, 1)}, "DisplayPort Configure (ACK) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)"},
        {{Vdm(0xFF01, 18, 1, 1)}, "SVID Specific Command 18 (ACK) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)"},
        {{Vdm(0x8087, 16)}, "SVID Specific Command 16 (Request) (SVID=TBT3)(Object Position=0)(Ver.2.0)"},
        {{Vdm(0x8087, 31)}, "SVID Specific Command 31 (Request) (SVID=TBT3)(Object Position=0)(Ver.2.0)"},
        // Objects after the header add nothing to commands without a summary.
        {{Vdm(0xFF01, 4, 1, 1), 0xFFFFFFFF}, "Enter Mode (ACK) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)"},
        {{Vdm(0x1234, 6, 0, 1), 0x180}, " Attention (Request) (SVID=1234h)(Object Position=1)(Ver.2.0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VdmDescription(DataMessage(kVdmRev30, c.objects)), c.text);

    EXPECT_EQ(VdmDescription(DataMessage(kVdmRev30 | test::kHeaderExtendedBit, {Vdm(0xFF00, 1)})), "");
    CCCPacket cut = DataMessage(kVdmRev30, {Vdm(0xFF00, 1)});
    cut.msgByteCount = 5;  // the header announces one object, three bytes of it arrived
    EXPECT_EQ(VdmDescription(cut), "No VDM Header.");
}

TEST(VdmDescription, SvidsModesAndAttention)
{
    struct Case {
        std::vector<uint32_t> objects;
        const char* text;
    };
    const Case cases[] = {
        {{Vdm(0xFF00, 2, 1), 0xFF018087, 0x0000FF01, 0x12340000, 0xABCD0001},
         "Discover SVIDs (ACK) (SVID=StdID)(Object Position=0)(Ver.2.0)"
         "(SVID0=DisplayPort)(SVID1=TBT3)(SVID2=1234h)(SVID3=ABCDh)(SVID4=0001h)"},
        {{Vdm(0xFF00, 2, 1), 0x0000FF01}, "Discover SVIDs (ACK) (SVID=StdID)(Object Position=0)(Ver.2.0)"},
        {{Vdm(0xFF01, 3, 1), 0x00000C05, 0x00000001},
         "Discover Modes (ACK) (SVID=DisplayPort)(Object Position=0)(Ver.2.0)(Mode1=00000C05h)(Mode2=00000001h)"},
        {{Vdm(0xFF01, 6, 0, 1), 0x180},
         " Attention (Request) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)(HPD_High)(IRQ_HPD)"},
        {{Vdm(0xFF01, 6, 0, 1), 0x100},
         " Attention (Request) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)(HPD_Low)(IRQ_HPD)"},
        {{Vdm(0xFF01, 6, 0, 1), 0x080},
         " Attention (Request) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)(HPD_High)"},
        {{Vdm(0xFF01, 6, 0, 1), 0x07F, 0x180},
         " Attention (Request) (SVID=DisplayPort)(Object Position=1)(Ver.2.0)(HPD_Low)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VdmDescription(DataMessage(kVdmRev30, c.objects)), c.text);

    // Objects announced but never received are not listed.
    CCCPacket cut = DataMessage(kVdmRev30, {Vdm(0xFF01, 3, 1), 0x11, 0x22, 0x33});
    cut.msgByteCount = 2 + 3 * 4 + 2;
    EXPECT_EQ(VdmDescription(cut),
              "Discover Modes (ACK) (SVID=DisplayPort)(Object Position=0)(Ver.2.0)(Mode1=00000011h)(Mode2=00000022h)");
}

TEST(VdmDescription, DiscoverIdentityByOrderedSetRevisionAndProductType)
{
    const uint32_t ack = Vdm(0xFF00, 1, 1);
    const std::string prefix = "Discover Identity (ACK) (SVID=StdID)(Object Position=0)(Ver.2.0)";
    const std::string ids = "(XID=0h)(USB PID=0000h)(USB bcdDevice=0000h)";

    // Cable VDOs
    const uint32_t cableA = F(3, 28) | F(4, 24) | F(2, 18) | B(17) | F(1, 13) | F(0, 11) | B(10) | B(8) | F(1, 5) |
                            B(4) | B(3) | 2;
    const uint32_t cableB = F(0, 18) | B(17) | F(11, 13) | F(3, 11) | F(0, 5) | 3;
    const uint32_t cableC = F(3, 18) | F(10, 13) | F(3, 5) | B(9) | B(7);
    const uint32_t passive30A = F(1, 28) | F(3, 18) | B(17) | F(8, 13) | F(1, 11) | F(1, 9) | F(2, 5) | B(7) | B(4) |
                                B(3) | 4;
    const uint32_t passive30B = F(1, 18) | F(9, 13) | F(2, 11) | F(3, 9) | F(0, 5) | 5;
    const uint32_t passive30C = F(2, 18) | F(7, 13) | F(0, 11) | F(2, 9) | F(3, 5) | 1;
    const uint32_t passive30D = F(0, 13) | F(3, 11);
    const uint32_t active30A = F(15, 28) | F(15, 24) | F(2, 18) | F(10, 13) | F(2, 11) | F(3, 9) | F(2, 5) | B(4) |
                               B(3) | 1;
    const uint32_t active30B = F(0, 18) | B(17) | F(11, 13) | F(0, 11) | F(1, 5) | 3;
    const uint32_t active30C = F(3, 18) | F(8, 13) | F(3, 11) | F(0, 5) | 6;
    const uint32_t ama = F(1, 28) | F(2, 24) | F(1, 5) | B(4) | B(3) | 3;
    const uint32_t amaB = F(7, 5) | 4;

    struct Case {
        uint32_t orderedSet;
        bool rev30;
        std::vector<uint32_t> objects;
        std::string text;  // after the command line
    };
    const Case cases[] = {
        {kOsSop, true, {ack, IdHeader(2, 2, 0x1234, B(31) | B(30) | B(26))},
         "(UFP Peripheral)(DFP Host)(USB VID=1234h)(USB Host)(USB Device)(Modal Supported)"},
        {kOsSop, true, {ack, IdHeader(1, 1, 0x04E8), 0xABC, 0x56780102},
         "(UFP Hub)(DFP Hub)(USB VID=04E8h)(XID=ABCh)(USB PID=5678h)(USB bcdDevice=0102h)"},
        {kOsSop, true, {ack, IdHeader(1), 0x1}, "(UFP Hub)(DFP Type Undefined)(USB VID=0000h)(XID=1h)"},
        // Product types by ordered set and revision
        {kOsSop, false, {ack, IdHeader(0, 2)}, "(UFP Type Undefined)(USB VID=0000h)"},
        {kOsSop, false, {ack, IdHeader(3)}, "(USB VID=0000h)"},
        {kOsSop, true, {ack, IdHeader(3, 3)}, "(UFP PSD)(DFP Power Brick)(USB VID=0000h)"},
        {kOsSop, false, {ack, IdHeader(4)}, "(invalid type)(USB VID=0000h)"},
        {kOsSop, false, {ack, IdHeader(5)}, "(UFP Alternate Mode Adapter)(USB VID=0000h)"},
        {kOsSop, false, {ack, IdHeader(6)}, "(USB VID=0000h)"},
        {kOsSop, true, {ack, IdHeader(6, 4)}, "(UFP VPD)(DFP Alternate Mode Controller)(USB VID=0000h)"},
        {kOsSop, true, {ack, IdHeader(7, 5)}, "(invalid type)(invalid type)(USB VID=0000h)"},
        {kOsSop, true, {ack, IdHeader(0, 7)}, "(UFP Type Undefined)(invalid type)(USB VID=0000h)"},
        {kOsSopPrime, false, {ack, IdHeader(0)}, "(Type Undefined)(USB VID=0000h)"},
        {kOsSopPrime, false, {ack, IdHeader(1)}, "(invalid type)(USB VID=0000h)"},
        {kOsSopDoublePrime, false, {ack, IdHeader(3)}, "(Passive Cable)(USB VID=0000h)"},
        {kOsSopPrime, true, {ack, IdHeader(4, 6)}, "(Active Cable)(invalid type)(USB VID=0000h)"},
        {kOsSopPrimeDebug, false, {ack, IdHeader(5)}, "(invalid type)(USB VID=0000h)"},
        // Cables before revision 3.0: one layout, the active cable's two flags without "("
        {kOsSopPrime, false, {ack, IdHeader(3), 0, 0, cableA},
         "(Passive Cable)(USB VID=0000h)" + ids +
             "(HWVer=0003h)(FWVer=0004h)(Type-C to Type-C)(Type-C Plug to Receptacle)(Cable Latency <10ns(<1m))"
             "(Both ends Passive, VCONN not required.)(SSTX1/SSTX2/SSRX1/SSRX2=Config/Fixed/Config/Fixed)"
             "(VBUS Curr 3A)(VBUS through cable)(SOP'' controller present)(USB3.1 Gen1 and Gen2)"},
        {kOsSopPrime, false, {ack, IdHeader(4), 0, 0, cableA},
         "(Active Cable)(USB VID=0000h)" + ids +
             "(HWVer=0003h)(FWVer=0004h)(Type-C to Type-C)(Type-C Plug to Receptacle)(Cable Latency <10ns(<1m))"
             "(Both ends Passive, VCONN not required.)(SSTX1/SSTX2/SSRX1/SSRX2=Config/Fixed/Config/Fixed)"
             "(VBUS Curr 3A)VBUS through cable)SOP'' controller present)(USB3.1 Gen1 and Gen2)"},
        {kOsSopPrime, false, {ack, IdHeader(3), 0, 0, cableB},
         "(Passive Cable)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Type-C to Type-A)(Both ends Active, VCONN required.)"
             "(SSTX1/SSTX2/SSRX1/SSRX2=Fixed/Fixed/Fixed/Fixed)(VBUS not through cable.)"},
        {kOsSopPrime, false, {ack, IdHeader(3), 0, 0, cableC},
         "(Passive Cable)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Type-C Cabtive)(Type-C Plug to Plug)(Cable Latency 3000ns(<300m))"
             "(Both ends Passive, VCONN not required.)(SSTX1/SSTX2/SSRX1/SSRX2=Fixed/Config/Fixed/Config)"
             "(USB2.0 only)"},
        // Passive cables from revision 3.0
        {kOsSopPrime, true, {ack, IdHeader(3), 0, 0, passive30A},
         "(Passive Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0001h)(FWVer=0000h)(Type-C Cabtive)(EPR)(Cable Latency > 70ns(>7m))(VCONN required.)"
             "(Max Vbus 30V)(Vbus 5A)(USB4 Gen4)"},
        {kOsSopPrime, true, {ack, IdHeader(3), 0, 0, passive30B},
         "(Passive Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Invalid Type-C Type)(Invalid Cable Latency)(Invalid Cable Term Type)"
             "(Max Vbus 50V)(Invalid Vbus Current)"},
        {kOsSopPrime, true, {ack, IdHeader(3), 0, 0, passive30C},
         "(Passive Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Type-C to Type-C)(Cable Latency 60 to 70ns(<7m))(VCONN not required.)"
             "(Max Vbus 40V)(Invalid Vbus Current)(USB3.2 Gen1)"},
        {kOsSopPrime, true, {ack, IdHeader(3), 0, 0, passive30D},
         "(Passive Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Invalid Type-C Type)(Invalid Cable Latency)(Invalid Cable Term Type)"
             "(Max Vbus 20V)(Invalid Vbus Current)(USB2.0 only)"},
        // The layout follows the product type even on SOP, where 3 means PSD.
        {kOsSop, true, {ack, IdHeader(3), 0, 0, passive30C},
         "(UFP PSD)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Type-C to Type-C)(Cable Latency 60 to 70ns(<7m))(VCONN not required.)"
             "(Max Vbus 40V)(Invalid Vbus Current)(USB3.2 Gen1)"},
        // Active cables from revision 3.0
        {kOsSopPrime, true, {ack, IdHeader(4), 0, 0, active30A},
         "(Active Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=000Fh)(FWVer=000Fh)(Type-C to Type-C)(Cable Latency 3000ns(<300m))"
             "(Active and Passive, VCONN required.)(Vbus Curr 5A)VBUS through cable)SOP'' controller present)"
             "(USB3.2 Gen1)"},
        {kOsSopPrime, true, {ack, IdHeader(4), 0, 0, active30B},
         "(Active Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Invalid Type-C Type)(EPR)(Invalid Cable Latency)(Invalid Cable Term Type)"
             "(VBUS Curr 3A)(USB4 Gen3)"},
        {kOsSopPrime, true, {ack, IdHeader(4), 0, 0, active30C},
         "(Active Cable)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0000h)(FWVer=0000h)(Type-C Cabtive)(Cable Latency 1000ns(<100m))"
             "(Both ends Active, VCONN required.)(Invalid Vbus Current)"},
        // Alternate mode adapter, and a product type without a fifth-object layout
        {kOsSop, true, {ack, IdHeader(5), 0, 0, ama},
         "(UFP Alternate Mode Adapter)(DFP Type Undefined)(USB VID=0000h)" + ids +
             "(HWVer=0001h)(FWVer=0002h)(Vbus required)(Vconn required)(Vconn 1.5W)(USB2.0 billboard onyl)"},
        {kOsSop, false, {ack, IdHeader(5), 0, 0, amaB},
         "(UFP Alternate Mode Adapter)(USB VID=0000h)" + ids + "(HWVer=0000h)(FWVer=0000h)"},
        {kOsSop, false, {ack, IdHeader(2), 0, 0, 0xFFFFFFFF, 0xFFFFFFFF}, "(UFP Peripheral)(USB VID=0000h)" + ids},
    };
    for (const Case& c : cases) {
        const CCCPacket packet = DataMessage(c.rev30 ? kVdmRev30 : kVdmRev20, c.objects, c.orderedSet);
        EXPECT_EQ(VdmDescription(packet), prefix + c.text) << c.orderedSet << " " << c.rev30 << " " << std::hex
                                                           << c.objects[1];
    }

    // The VDM header's own version does not choose the cable layout; the
    // message header's revision does.
    const CCCPacket rev10Vdm = DataMessage(kVdmRev30, {Vdm(0xFF00, 1, 1, 0, 0), IdHeader(3), 0, 0, passive30D},
                                           kOsSopPrime);
    EXPECT_EQ(VdmDescription(rev10Vdm),
              "Discover Identity (ACK) (SVID=StdID)(Object Position=0)(Ver.1.0)(Passive Cable)(DFP Type Undefined)"
              "(USB VID=0000h)" + ids +
                  "(HWVer=0000h)(FWVer=0000h)(Invalid Type-C Type)(Invalid Cable Latency)(Invalid Cable Term Type)"
                  "(Max Vbus 20V)(Invalid Vbus Current)(USB2.0 only)");
}

}  // namespace
}  // namespace kovaro
