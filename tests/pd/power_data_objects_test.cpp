#include <gtest/gtest.h>

#include "message_builder.h"
#include "pd/power_data_objects.h"

namespace kovaro {
namespace {

using test::DataMessage;

// PDOs and RDOs are encoded here from values in their units, independently
// of the decoder's field accessors.
constexpr uint32_t Fixed(uint32_t mv, uint32_t ma, uint32_t flags = 0) { return (mv / 50) << 10 | (ma / 10) | flags; }
constexpr uint32_t Battery(uint32_t minMv, uint32_t maxMv, uint32_t mw)
{
    return 1u << 30 | (maxMv / 50) << 20 | (minMv / 50) << 10 | (mw / 250);
}
constexpr uint32_t Variable(uint32_t minMv, uint32_t maxMv, uint32_t ma)
{
    return 2u << 30 | (maxMv / 50) << 20 | (minMv / 50) << 10 | (ma / 10);
}
constexpr uint32_t Pps(uint32_t minMv, uint32_t maxMv, uint32_t ma, uint32_t flags = 0)
{
    return 3u << 30 | (maxMv / 100) << 17 | (minMv / 100) << 8 | (ma / 50) | flags;
}
constexpr uint32_t EprAvs(uint32_t minMv, uint32_t maxMv, uint32_t pdpW, uint32_t flags = 0)
{
    return 3u << 30 | 1u << 28 | (maxMv / 100) << 17 | (minMv / 100) << 8 | pdpW | flags;
}
constexpr uint32_t SprAvs(uint32_t ma9To15, uint32_t ma15To20, uint32_t flags = 0)
{
    return 3u << 30 | 2u << 28 | (ma9To15 / 10) << 10 | (ma15To20 / 10) | flags;
}
constexpr uint32_t kUnknownApdo = 0xF0000000u;
constexpr uint32_t Peak(uint32_t value, int shift) { return value << shift; }
constexpr uint32_t B(int bit) { return 1u << bit; }

constexpr uint32_t FixedRdo(uint32_t position, uint32_t opMa, uint32_t limitMa, uint32_t flags = 0)
{
    return position << 28 | (opMa / 10) << 10 | (limitMa / 10) | flags;
}
constexpr uint32_t BatteryRdo(uint32_t position, uint32_t opMw, uint32_t limitMw, uint32_t flags = 0)
{
    return position << 28 | (opMw / 250) << 10 | (limitMw / 250) | flags;
}
// The output voltage field as raw bits 20-9, so the same RDO can be read
// both as a 20 mV PPS request (11 bits) and as a 25 mV AVS request (12 bits).
constexpr uint32_t ApdoRdo(uint32_t position, uint32_t raw12Voltage, uint32_t opMa, uint32_t flags = 0)
{
    return position << 28 | raw12Voltage << 9 | (opMa / 50) | flags;
}

constexpr uint16_t kSourceCaps = 0x0181;  // revision 3.0, from the source
constexpr uint16_t kSinkCaps = 0x0084;
constexpr uint16_t kRequest = 0x0082;
constexpr uint16_t kEprRequest = 0x0089;

TEST(CapabilitiesDescription, EntriesByKindAndSide)
{
    struct Case {
        bool sink;
        std::vector<uint32_t> pdos;
        const char* text;
    };
    const Case cases[] = {
        {false,
         {Fixed(5000, 3000, B(29)), Pps(3300, 11000, 3000)},
         "[1]<Fixed> 5000[mV]/3000[mA] (Dual-Role Power)(Peak Current=0) "
         "[2]<APDO:SPR PPS>3300-11000[mV]/3000[mA] "},
        {false,
         {Fixed(9000, 2000, B(29) | B(28) | B(27) | B(26) | B(25) | B(24) | B(23) | Peak(2, 20))},
         "[1]<Fixed> 9000[mV]/2000[mA] (Dual-Role Power)(USB Suspend)(Unconstrained)(USB Communications)"
         "(Data-Role Data)(Unchunked)(EPR)(Peak Current=2) "},
        {false,
         {Battery(5000, 21000, 15000), Variable(5000, 12000, 1500)},
         "[1]<Battery> 5000-21000[mV] (MaxPower=15000[mW]) [2]<None-Battery> 5000-12000[mV]/1500[mA]  "},
        {false,
         {Pps(3300, 21000, 5000, B(27)), EprAvs(15000, 48000, 240, Peak(1, 26)), SprAvs(3000, 2500, Peak(2, 26)),
          kUnknownApdo},
         "[1]<APDO:SPR PPS>3300-21000[mV]/5000[mA](PPSPowerLimited) "
         "[2]<APDO:EPR AVS>15000-48000[mV](PDP=240[W])(Peak Current=1) "
         "[3]<APDO:SPR AVS>(9-15[V]:3000[mA])(15-20[V]:2500[mA])(Peak Current=2) [4]<APDO:Unknown> "},
        // The sink order puts Unconstrained (B27) before Higher Capability (B28).
        {true,
         {Fixed(5000, 3000, B(29) | B(28) | B(27) | B(26) | B(25) | Peak(3, 23))},
         "[1]<Fixed> 5000[mV]/3000[mA] (Dual-Role Power)(Unconstrained)(Higher Capability)(USB Communications)"
         "(Data-Role Data)(FRSwap 3.0A@5V) "},
        {true,
         {Fixed(5000, 900), Fixed(5000, 1500, Peak(1, 23)), Fixed(5000, 1500, Peak(2, 23))},
         "[1]<Fixed> 5000[mV]/900[mA]  [2]<Fixed> 5000[mV]/1500[mA] (FRSwap Default USB) "
         "[3]<Fixed> 5000[mV]/1500[mA] (FRSwap 1.5A@5V) "},
        // Sinks have no power limit or peak current to show.
        {true,
         {Pps(3300, 21000, 5000, B(27)), EprAvs(15000, 48000, 240, Peak(1, 26)), SprAvs(3000, 2500, Peak(2, 26)),
          Battery(5000, 21000, 15000)},
         "[1]<APDO:SPR PPS>3300-21000[mV]/5000[mA] [2]<APDO:EPR AVS>15000-48000[mV](PDP=240[W]) "
         "[3]<APDO:SPR AVS>(9-15[V]:3000[mA])(15-20[V]:2500[mA]) [4]<Battery> 5000-21000[mV] (MaxPower=15000[mW]) "},
        {false, {}, ""},
        {true, {}, ""},
    };
    for (const Case& c : cases) {
        const CCCPacket packet = DataMessage(c.sink ? kSinkCaps : kSourceCaps, c.pdos);
        EXPECT_EQ(CapabilitiesDescription(packet, c.sink), c.text);
    }
}

TEST(CapabilitiesDescription, DescribesOnlyReceivedObjectsAndNoExtendedMessage)
{
    CCCPacket packet = DataMessage(kSourceCaps, {Fixed(5000, 3000), Fixed(9000, 3000), Fixed(15000, 3000)});
    packet.msgByteCount = 2 + 2 * 4 + 3;  // the third object was cut short
    EXPECT_EQ(CapabilitiesDescription(packet, false),
              "[1]<Fixed> 5000[mV]/3000[mA] (Peak Current=0) [2]<Fixed> 9000[mV]/3000[mA] (Peak Current=0) ");
    packet.msgByteCount = 0;
    EXPECT_EQ(CapabilitiesDescription(packet, false), "");

    CCCPacket extended = DataMessage(kSourceCaps | test::kHeaderExtendedBit, {Fixed(5000, 3000)});
    EXPECT_EQ(CapabilitiesDescription(extended, false), "");
    // Bit 15 of a revision 2.0 header is no extended bit.
    CCCPacket rev20 = DataMessage(0x8041, {Fixed(5000, 3000)});
    EXPECT_EQ(CapabilitiesDescription(rev20, false), "[1]<Fixed> 5000[mV]/3000[mA] (Peak Current=0) ");
}

TEST(RequestDescription, ByKindOfTheSelectedSourcePdo)
{
    const CCCPacket caps = DataMessage(
        kSourceCaps, {Fixed(5000, 3000), Battery(5000, 21000, 15000), Variable(5000, 12000, 2000),
                      Pps(3300, 21000, 3000), EprAvs(15000, 48000, 240), SprAvs(3000, 2500), kUnknownApdo});
    constexpr uint32_t kAllFlags = B(26) | B(25) | B(24) | B(23) | B(22);
    struct Case {
        uint32_t rdo;
        const char* text;
    };
    const Case cases[] = {
        {FixedRdo(1, 1500, 3000), "Position=1<Fixed> (Operating Current=1500[mA])(Max Operating Current=3000[mA])"},
        {FixedRdo(1, 1500, 1000, B(27) | kAllFlags),
         "Position=1<Fixed> (Operating Current=1500[mA])(Min Operating Current=1000[mA])(GiveBack)"
         "(Capability Mismatch)(USB Commincations Capable)(No USB Suspend)(Unchunked)(EPR)"},
        {BatteryRdo(2, 10000, 15000),
         "Position=2<Battery> (Operating Power=10000[mW])(Max Operating Power=15000[mW])"},
        {BatteryRdo(2, 10000, 5000, B(27)),
         "Position=2<Battery> (Operating Power=10000[mW])(Min Operating Power=5000[mW])(GiveBack)"},
        {FixedRdo(3, 2000, 2000, B(25)),
         "Position=3<Variable> (Operating Current=2000[mA])(Max Operating Current=2000[mA])"
         "(USB Commincations Capable)"},
        // 2400 needs twelve bits; PPS reads only eleven of them, in 20 mV.
        {ApdoRdo(4, 450, 2000), "Position=4<APDO:SPR PPS> (Operating Current=2000[mA])(Output Voltage=9000[mV])"},
        {ApdoRdo(4, 2400, 2000), "Position=4<APDO:SPR PPS> (Operating Current=2000[mA])(Output Voltage=7040[mV])"},
        {ApdoRdo(5, 2400, 5000, B(22)),
         "Position=5<APDO:EPR AVS> (Operating Current=5000[mA])(Output Voltage=60000[mV])(EPR)"},
        {ApdoRdo(6, 360, 3000), "Position=6<APDO:SPR AVS> (Operating Current=3000[mA])(Output Voltage=9000[mV])"},
        {ApdoRdo(7, 360, 3000, B(24)), "Position=7<APDO:Unknown> (No USB Suspend)"},
        {FixedRdo(8, 1500, 3000, kAllFlags), "Position=8"},
        {FixedRdo(0, 1500, 3000), "Position=0"},
        {FixedRdo(15, 1500, 3000), "Position=15"},
    };
    for (const Case& c : cases) {
        CCCPacket request = DataMessage(kRequest, {c.rdo});
        request.requestedCaps = &caps;
        EXPECT_EQ(RequestDescription(request, false), c.text) << std::hex << c.rdo;
    }
}

TEST(RequestDescription, PositionOnlyWithoutASelectedPdoAndCountChecks)
{
    const CCCPacket fourPdos = DataMessage(
        kSourceCaps, {Fixed(5000, 3000), Fixed(9000, 3000), Fixed(15000, 3000), Fixed(20000, 3000)});
    CCCPacket announcesSeven = fourPdos;
    test::SetObjectCount(announcesSeven, 7);

    CCCPacket request = DataMessage(kRequest, {FixedRdo(5, 1000, 1000)});
    request.requestedCaps = &fourPdos;
    EXPECT_EQ(RequestDescription(request, false), "Position=5");
    request.requestedCaps = &announcesSeven;  // objects 5-7 were never received
    EXPECT_EQ(RequestDescription(request, false), "Position=5");
    request.requestedCaps = nullptr;
    EXPECT_EQ(RequestDescription(request, false), "Position=5");

    request = DataMessage(kRequest, {FixedRdo(4, 1000, 1000)});
    request.requestedCaps = &announcesSeven;
    EXPECT_EQ(RequestDescription(request, false),
              "Position=4<Fixed> (Operating Current=1000[mA])(Max Operating Current=1000[mA])");

    struct Case {
        std::vector<uint32_t> objects;
        bool epr;
        int byteCount;  // -1: as built
        const char* text;
    };
    const Case cases[] = {
        {{}, false, -1, "Invalid Data Objects Count."},
        {{FixedRdo(1, 1000, 1000), 0}, false, -1, "Invalid Data Objects Count."},
        {{FixedRdo(1, 1000, 1000)}, false, 5, "Invalid Data Objects Count."},
        {{FixedRdo(1, 1000, 1000)}, true, -1, "Invalid Data Objects Count."},
        {{FixedRdo(1, 1000, 1000), Fixed(5000, 1000), 0}, true, -1, "Invalid Data Objects Count."},
        {{FixedRdo(1, 1000, 1000), Fixed(5000, 1000)}, true, 9, "Invalid Data Objects Count."},
    };
    for (const Case& c : cases) {
        CCCPacket packet = DataMessage(c.epr ? kEprRequest : kRequest, c.objects);
        if (c.byteCount >= 0)
            packet.msgByteCount = c.byteCount;
        packet.requestedCaps = &fourPdos;
        EXPECT_EQ(RequestDescription(packet, c.epr), c.text) << c.objects.size() << " " << c.byteCount;
    }

    CCCPacket extended = DataMessage(kRequest | test::kHeaderExtendedBit, {FixedRdo(1, 1000, 1000)});
    EXPECT_EQ(RequestDescription(extended, false), "");
}

TEST(RequestDescription, EprRequestReadsItsOwnPdoCopy)
{
    // The linked capabilities would say Battery; the copy decides.
    const CCCPacket caps = DataMessage(kSourceCaps, {Battery(5000, 21000, 15000)});
    struct Case {
        std::vector<uint32_t> objects;
        const char* text;
    };
    const Case cases[] = {
        {{FixedRdo(1, 5000, 5000, B(22)), Fixed(28000, 5000)},
         "Position=1<Fixed> (Operating Current=5000[mA])(Max Operating Current=5000[mA])(EPR)"},
        {{ApdoRdo(8, 1440, 5000, B(22) | B(26)), EprAvs(15000, 48000, 240)},
         "Position=8<APDO:EPR AVS> (Operating Current=5000[mA])(Output Voltage=36000[mV])(Capability Mismatch)(EPR)"},
        {{BatteryRdo(1, 1000, 2000), Battery(5000, 21000, 15000)},
         "Position=1<Battery> (Operating Power=1000[mW])(Max Operating Power=2000[mW])"},
        {{FixedRdo(0, 1000, 1000), Variable(5000, 21000, 3000)},
         "Position=0<Variable> (Operating Current=1000[mA])(Max Operating Current=1000[mA])"},
    };
    for (const Case& c : cases) {
        CCCPacket packet = DataMessage(kEprRequest, c.objects);
        packet.requestedCaps = &caps;
        EXPECT_EQ(RequestDescription(packet, true), c.text);
    }
}

TEST(EprCapabilitiesDescription, ShortFormOverTheWholeBlock)
{
    struct Case {
        bool sink;
        std::vector<uint32_t> pdos;
        const char* text;
    };
    const Case cases[] = {
        // Peak current of fixed supplies is not shown in the short form; a
        // zero PDO is skipped but counted.
        {false,
         {Fixed(5000, 3000, B(29) | B(26) | B(23) | Peak(1, 20)), Fixed(9000, 3000), 0, Fixed(20000, 5000),
          EprAvs(15000, 48000, 140, Peak(3, 26))},
         "[1]<Fix>5.00V/3.00A(DRP)(USB Comm)(EPR) [2]<Fix>9.00V/3.00A [4]<Fix>20.00V/5.00A "
         "[5]<APDO:EPR AVS>15000-48000[mV](PDP=140[W])(Peak Current=3) "},
        {false,
         {Fixed(5050, 1230, B(28) | B(27) | B(25) | B(24)), Battery(5000, 21000, 15000), Variable(5000, 12000, 1500),
          Pps(3300, 21000, 5000, B(27)), SprAvs(3000, 2500, Peak(2, 26)), kUnknownApdo},
         "[1]<Fix>5.05V/1.23A(USB Suspend)(Unconstrained)(DRD)(Unchunked) "
         "[2]<Battery>5000-21000[mV](MaxPower=15000[mW]) "
         "[3]<None-Battery>5000-12000[mV]/1500[mA] [4]<APDO:SPR PPS>3300-21000[mV]/5000[mA](PPSPowerLimited) "
         "[5]<APDO:SPR AVS>(9-15[V]:3000[mA])(15-20[V]:2500[mA])(Peak Current=2) [6]<APDO:Unknown> "},
        {true,
         {Fixed(5000, 3000, B(29) | B(28) | B(27) | B(26) | B(25) | Peak(2, 23)), 0, 0,
          EprAvs(15000, 48000, 140, Peak(3, 26)), Pps(3300, 21000, 5000, B(27))},
         "[1]<Fix>5.00V/3.00A(DRP)(Unconstrained)(HiCap)(USB Comm)(DRD)(FRSwap 1.5A@5V) "
         "[4]<APDO:EPR AVS>15000-48000[mV](PDP=140[W]) [5]<APDO:SPR PPS>3300-21000[mV]/5000[mA] "},
        {true, {Fixed(48000, 5000, Peak(1, 23)), Fixed(5000, 10, Peak(3, 23))},
         "[1]<Fix>48.00V/5.00A(FRSwap Default USB) [2]<Fix>5.00V/0.01A(FRSwap 3.0A@5V) "},
        {false, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        const auto bytes = test::LeBytes(c.pdos);
        CCCPacket packet = test::ExtendedMessage(c.sink ? 18 : 17, uint16_t(0x8000 | bytes.size()), {});
        test::AttachBlock(packet, SharedBytes::Make(bytes), uint32_t(bytes.size()), 0,
                          int32_t(std::min<size_t>(bytes.size(), 26)), true);
        EXPECT_EQ(EprCapabilitiesDescription(packet, c.sink), c.text);
    }
}

TEST(EprCapabilitiesDescription, FirstChunkOnlyAndBoundedByTheBlock)
{
    // Fourteen PDOs, 56 bytes: three chunks of 26, 26 and 4 bytes.
    std::vector<uint32_t> pdos;
    for (uint32_t i = 1; i <= 14; ++i)
        pdos.push_back(Fixed(1000 * i, 1000));
    auto block = SharedBytes::Make(test::LeBytes(pdos));
    std::string all;
    for (uint32_t i = 1; i <= 14; ++i)
        all += "[" + std::to_string(i) + "]<Fix>" + std::to_string(i) + ".00V/1.00A ";

    struct Case {
        uint32_t totalSize;
        uint32_t chunkOffset;
        size_t bufferSize;
        bool hasBuffer;
        std::string text;
    };
    const Case cases[] = {
        {56, 0, 56, true, all},
        {56, 26, 56, true, ""},
        {56, 52, 56, true, ""},
        {0, 0, 56, true, ""},
        {56, 0, 56, false, ""},
        // A size that is no multiple of four ends with the last whole PDO.
        {10, 0, 56, true, "[1]<Fix>1.00V/1.00A [2]<Fix>2.00V/1.00A "},
        // A buffer shorter than announced is read no further than it goes.
        {56, 0, 9, true, "[1]<Fix>1.00V/1.00A [2]<Fix>2.00V/1.00A "},
        {56, 0, 0, true, ""},
    };
    for (const Case& c : cases) {
        CCCPacket packet = test::ExtendedMessage(17, uint16_t(0x8000 | c.totalSize), {});
        SharedBytes buffer;
        if (c.hasBuffer)
            buffer = SharedBytes::Make(std::vector<uint8_t>(block->begin(), block->begin() + long(c.bufferSize)));
        test::AttachBlock(packet, buffer, c.totalSize, c.chunkOffset, 26, c.chunkOffset == 0);
        EXPECT_EQ(EprCapabilitiesDescription(packet, false), c.text) << c.totalSize << " " << c.chunkOffset;
    }
}

}  // namespace
}  // namespace kovaro
