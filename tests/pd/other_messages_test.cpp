#include <gtest/gtest.h>

#include "message_builder.h"
#include "pd/other_messages.h"

namespace kovaro {
namespace {

using test::DataMessage;

constexpr uint32_t B(int bit) { return 1u << bit; }
constexpr uint32_t F(uint32_t value, int shift) { return value << shift; }

using Describe = std::string (*)(const CCCPacket&);

struct DataCase {
    Describe describe;
    uint16_t header;  // revision 3.0 data message of the type
    std::vector<uint32_t> objects;
    const char* text;
};

constexpr uint16_t kBist = 0x0083;
constexpr uint16_t kCountry = 0x0087;
constexpr uint16_t kEnterUsb = 0x0088;
constexpr uint16_t kEprMode = 0x008A;
constexpr uint16_t kSourceInfo = 0x008B;
constexpr uint16_t kRevision = 0x008C;

TEST(DataMessageDescriptions, FromTheirDataObjects)
{
    const DataCase cases[] = {
        {BistDescription, kBist, {}, "No BIST DO"},
        {BistDescription, kBist, {0x50000000}, "BIST Carrier Mode 2 (16-bit unsigned integer = 0000h)"},
        {BistDescription, kBist, {0xB0000000}, "(Unknown BIST code 11) (16-bit unsigned integer = 0000h)"},
        {BistDescription, kBist, {0xF000FFFF}, "(Unknown BIST code 15) (16-bit unsigned integer = FFFFh)"},
        {BistDescription, kBist, {0x0000ABCD}, "BIST Receiver Mode (16-bit unsigned integer = ABCDh)"},
        {BistDescription, kBist, {0x2FFF1234}, "Returend BIST Counters (16-bit unsigned integer = 1234h)"},
        {BistDescription, kBist, {0x80000000}, "BIST Test Data (16-bit unsigned integer = 0000h)"},
        {BistDescription, kBist, {0xA0000001}, "BIST Shared Test Mode Exit (16-bit unsigned integer = 0001h)"},

        {CountryDescription, kCountry, {}, "No Country Code DO"},
        {CountryDescription, kCountry, {0x55530000}, "CCDO=55530000h)"},

        {EnterUsbDescription, kEnterUsb, {}, "Invalid Data Objects Count."},
        {EnterUsbDescription, kEnterUsb, {0, 0}, "Invalid Data Objects Count."},
        {EnterUsbDescription, kEnterUsb,
         {F(2, 28) | B(26) | B(25) | F(2, 21) | F(1, 19) | F(3, 17) | B(16) | B(15) | B(14) | B(13)},
         "USB Mode=USB4 (USB4 DRD)(USB3 DRD)(CableSpeed=USB3.2/USB4 Gen2)(CableType=Active Re-timer)"
         "(CableCurrent=5A)(PCIe Support)(DP Support)(TBT Support)(Host Present)"},
        {EnterUsbDescription, kEnterUsb, {B(31)}, "USB Mode=USB2.0 (CableSpeed=USB2.0 only)(CableType=Passive)"},
        {EnterUsbDescription, kEnterUsb, {F(1, 28) | F(4, 21) | F(3, 19) | F(2, 17)},
         "USB Mode=USB3.2 (CableSpeed=USB4 Gen4)(CableType=Optically isolated)(CableCurrent=3A)"},
        {EnterUsbDescription, kEnterUsb, {F(3, 28) | F(5, 21) | F(2, 19) | F(1, 17)},
         "USB Mode=Unknown (CableType=Active Re-driver)"},
        {EnterUsbDescription, kEnterUsb, {F(7, 28) | F(3, 21)},
         "USB Mode=Unknown (CableSpeed=USB4 Gen3)(CableType=Passive)"},

        {EprModeDescription, kEprMode, {}, "(No EPR Mode Data Object)"},
        {EprModeDescription, kEprMode, {0x01F00000}, "Enter (EPR Sink Operational PDP=240[W])"},
        {EprModeDescription, kEprMode, {0x0200FFFF}, "Enter Acknowledged"},
        {EprModeDescription, kEprMode, {0x03000000}, "Enter Succeeded"},
        {EprModeDescription, kEprMode, {0x04000000}, "Enter Failed (Unknown cause)"},
        {EprModeDescription, kEprMode, {0x04010000}, "Enter Failed (Cable not EPR capable)"},
        {EprModeDescription, kEprMode, {0x04020000}, "Enter Failed (Source failed to become VCONN source)"},
        {EprModeDescription, kEprMode, {0x04030000}, "Enter Failed (EPR Mode Capable bit not set in RDO)"},
        {EprModeDescription, kEprMode, {0x04040000}, "Enter Failed (Source unable to enter EPR Mode)"},
        {EprModeDescription, kEprMode, {0x04050000}, "Enter Failed (EPR Mode Capable bit not set in PDO)"},
        {EprModeDescription, kEprMode, {0x04090000}, "Enter Failed "},
        {EprModeDescription, kEprMode, {0x05000000}, "Exit"},
        {EprModeDescription, kEprMode, {0x00000000}, "(Unknown Action)"},
        {EprModeDescription, kEprMode, {0x06000000}, "(Unknown Action)"},
        {EprModeDescription, kEprMode, {0xFF000000}, "(Unknown Action)"},

        {SourceInfoDescription, kSourceInfo, {}, "(No Source Info Data Object)"},
        {SourceInfoDescription, kSourceInfo, {0x80644B3C},
         "Port Type=Guaranteed(Max PDP=100[W])(Present PDP=75[W])(Reported PDP=60[W])"},
        {SourceInfoDescription, kSourceInfo, {0x7F412D1E, B(30) | F(281, 9) | 201},
         "Port Type=Managed(Max PDP=65[W])(Present PDP=45[W])(Reported PDP=30[W]) [SIDO2] "
         "(PortType=Managed)(DPS Port)(Max PDP=140.5[W])(Guaranteed PDP=100.5[W])"},
        {SourceInfoDescription, kSourceInfo, {0, B(31) | F(511, 9) | F(0x1F, 18)},
         "Port Type=Managed(Max PDP=0[W])(Present PDP=0[W])(Reported PDP=0[W]) [SIDO2] "
         "(PortType=Guaranteed)(Non DPS port)(Max PDP=255.5[W])(Guaranteed PDP=0.0[W])"},

        {RevisionDescription, kRevision, {}, "(No Revision Data Object)"},
        {RevisionDescription, kRevision, {0x3112ABCD}, "Revision 3.1, Version 1.2"},
        {RevisionDescription, kRevision, {0xFFFFFFFF}, "Revision 15.15, Version 15.15"},
    };
    for (const DataCase& c : cases) {
        const CCCPacket packet = DataMessage(c.header, c.objects);
        EXPECT_EQ(c.describe(packet), c.text) << std::hex << c.header;
    }
}

TEST(DataMessageDescriptions, ExtendedPacketsAndObjectsNeverReceived)
{
    const DataCase cases[] = {
        // The header announces objects that the counted bytes do not hold.
        {BistDescription, kBist, {0x50000000}, "No BIST DO"},
        {CountryDescription, kCountry, {0x55530000}, "No Country Code DO"},
        {EnterUsbDescription, kEnterUsb, {0}, "Invalid Data Objects Count."},
        {EprModeDescription, kEprMode, {0x05000000}, "(No EPR Mode Data Object)"},
        {SourceInfoDescription, kSourceInfo, {0x80644B3C}, "(No Source Info Data Object)"},
        {RevisionDescription, kRevision, {0x31120000}, "(No Revision Data Object)"},
    };
    for (const DataCase& c : cases) {
        CCCPacket packet = DataMessage(c.header, c.objects);
        packet.msgByteCount = 5;
        EXPECT_EQ(c.describe(packet), c.text) << std::hex << c.header;
        packet.msgByteCount = 0;
        EXPECT_EQ(c.describe(packet), c.text) << std::hex << c.header;
        EXPECT_EQ(c.describe(DataMessage(c.header | test::kHeaderExtendedBit, c.objects)), "") << std::hex << c.header;
    }

    CCCPacket secondCut = DataMessage(kSourceInfo, {0x80644B3C, 0xFFFFFFFF});
    secondCut.msgByteCount = 2 + 4 + 3;
    EXPECT_EQ(SourceInfoDescription(secondCut),
              "Port Type=Guaranteed(Max PDP=100[W])(Present PDP=75[W])(Reported PDP=60[W])");
}

TEST(ExtendedControlDescription, ByTypeWhenTheDataSizeIsAboveOne)
{
    struct Case {
        uint16_t dataSize;
        uint8_t type;
        const char* text;
    };
    const Case cases[] = {
        {2, 1, "EPR_Get_Source_Cap"}, {2, 2, "EPR_Get_Sink_Cap"}, {2, 3, "EPR_KeepAlive"},
        {2, 4, "EPR_KeepAlive_Ack"},  {2, 0, "(Invalid Type)"},   {2, 5, "(Invalid Type)"},
        {3, 255, "(Invalid Type)"},   {1, 3, ""},                 {0, 3, ""},
    };
    for (const Case& c : cases) {
        const CCCPacket packet = test::ExtendedMessage(16, c.dataSize, {c.type, 0});
        EXPECT_EQ(ExtendedControlDescription(packet), c.text) << c.dataSize << " " << int(c.type);
    }
    CCCPacket cut = test::ExtendedMessage(16, 2, {3, 0});
    cut.msgByteCount = 4;  // the type byte never arrived
    EXPECT_EQ(ExtendedControlDescription(cut), "");
}

TEST(RatingDescriptions, FirstChunkOfTheReassembledBlock)
{
    std::vector<uint8_t> bytes(26, 0);
    bytes[18] = 0x8F;  // bit 7 is not part of the SPR sink ratings
    bytes[19] = 0x9E;
    bytes[20] = 0xBC;
    bytes[21] = 0x80;  // the EPR sink ratings are whole bytes
    bytes[22] = 0xC8;
    bytes[23] = 0xE4;  // sink: EPR maximum; source: SPR rating, bit 7 masked
    bytes[24] = 0xF0;

    struct Case {
        Describe describe;
        uint32_t totalSize;
        uint32_t chunkOffset;
        size_t bufferSize;
        const char* text;
    };
    const Case cases[] = {
        {SourceRatingDescription, 25, 0, 25, "(SPR Source Rating=100[W])(EPR Source Rating=240[W])"},
        {SourceRatingDescription, 24, 0, 25, "(SPR Source Rating=100[W])"},
        {SourceRatingDescription, 23, 0, 25, ""},
        {SourceRatingDescription, 25, 0, 24, "(SPR Source Rating=100[W])"},
        {SourceRatingDescription, 25, 26, 25, ""},
        {SourceRatingDescription, 0, 0, 25, ""},
        {SinkRatingDescription, 24, 0, 26,
         "(Sink Min/Ope/Max PDP=15/30/60[W])(EPR Sink Min/Ope/Max PDP=128/200/228[W])"},
        {SinkRatingDescription, 23, 0, 26, "(Sink Min/Ope/Max PDP=15/30/60[W])"},
        {SinkRatingDescription, 21, 0, 26, "(Sink Min/Ope/Max PDP=15/30/60[W])"},
        {SinkRatingDescription, 20, 0, 26, ""},
        {SinkRatingDescription, 24, 0, 23, "(Sink Min/Ope/Max PDP=15/30/60[W])"},
        {SinkRatingDescription, 24, 0, 0, ""},
        {SinkRatingDescription, 24, 26, 26, ""},
    };
    for (const Case& c : cases) {
        CCCPacket packet = test::ExtendedMessage(1, uint16_t(c.totalSize), {});
        auto buffer = SharedBytes::Make(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c.bufferSize)));
        test::AttachBlock(packet, buffer, c.totalSize, c.chunkOffset, int32_t(c.totalSize), c.chunkOffset == 0);
        EXPECT_EQ(c.describe(packet), c.text) << c.totalSize << " " << c.chunkOffset << " " << c.bufferSize;
    }

    CCCPacket noBlock = test::ExtendedMessage(1, 25, bytes);
    EXPECT_EQ(SourceRatingDescription(noBlock), "");
    EXPECT_EQ(SinkRatingDescription(noBlock), "");
}

TEST(RatingDescriptions, ChunkedSinkCapabilitiesDescribedOnceAllChunksArrived)
{
    // A chunked message shares one block; the first chunk's text reads it
    // whole, so it shows the later chunks' bytes as soon as they are in.
    auto block = SharedBytes::Make(std::vector<uint8_t>(30, 0));
    CCCPacket first = test::ExtendedMessage(15, 0x8000 | 30, {});
    CCCPacket second = test::ExtendedMessage(15, 0x8800 | 30, {});
    test::AttachBlock(first, block, 30, 0, 26, true);
    test::AttachBlock(second, block, 30, 26, 4, false);
    EXPECT_EQ(SinkRatingDescription(first), "(Sink Min/Ope/Max PDP=0/0/0[W])(EPR Sink Min/Ope/Max PDP=0/0/0[W])");
    (*block)[20] = 100;
    (*block)[23] = 240;
    EXPECT_EQ(SinkRatingDescription(first), "(Sink Min/Ope/Max PDP=0/0/100[W])(EPR Sink Min/Ope/Max PDP=0/0/240[W])");
    EXPECT_EQ(SinkRatingDescription(second), "");
}

}  // namespace
}  // namespace kovaro
