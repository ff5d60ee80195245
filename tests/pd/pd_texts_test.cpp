#include <gtest/gtest.h>

#include "packet_builder.h"
#include "pd/message_decoder.h"
#include "pd/pd_texts.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

using test::HeaderPacket;

const uint32_t kAllKinds[] = {kOsNone, kOsSop, kOsSopPrime, kOsSopDoublePrime, kOsHardReset,
                              kOsCableReset, kOsSopPrimeDebug, kOsSopDoublePrimeDebug, 8,
                              kOsTooShort, kOsUnknown, 0xFFFFFFFFu};

bool CarriesMessage(uint32_t kind)
{
    return kind == kOsSop || kind == kOsSopPrime || kind == kOsSopDoublePrime || kind == kOsSopPrimeDebug ||
           kind == kOsSopDoublePrimeDebug;
}

TEST(RevisionText, SopKindsOnly)
{
    const char* const texts[] = {"1.0", "2.0", "3.0", "Rsv(3)"};
    for (uint32_t kind : kAllKinds) {
        for (uint16_t revision = 0; revision < 4; ++revision) {
            const std::string text = RevisionText(HeaderPacket(kind, uint16_t(revision << 6)));
            EXPECT_EQ(text, CarriesMessage(kind) ? texts[revision] : "") << kind << " " << revision;
        }
    }
}

TEST(OrderedSetText, EveryKind)
{
    const char* const texts[] = {"Invalid", "SOP", "SOP'", "SOP''", "Hard Reset", "Cable Reset",
                                 "Invalid", "Invalid", "Invalid", "Invalid", "Invalid", "Invalid"};
    for (size_t i = 0; i < std::size(kAllKinds); ++i)
        EXPECT_EQ(OrderedSetText(HeaderPacket(kAllKinds[i], 0)), texts[i]) << kAllKinds[i];
}

TEST(RoleTexts, ByKindAndHeaderBits)
{
    struct Case { uint32_t kind; uint16_t header; const char* power; const char* data; const char* plug; };
    const Case cases[] = {
        {kOsSop, 0x0000, "Sink", "UFP", ""},
        {kOsSop, 0x0100, "Source", "UFP", ""},
        {kOsSop, 0x0020, "Sink", "DFP", ""},
        {kOsSop, 0x0120, "Source", "DFP", ""},
        {kOsSopPrime, 0x0000, "", "", "UFP or DFP"},
        {kOsSopPrime, 0x0120, "", "", "Cable Plug"},
        {kOsSopDoublePrime, 0x0100, "", "", "Cable Plug"},
        {kOsSopDoublePrime, 0x0020, "", "", "UFP or DFP"},
        {kOsSopPrimeDebug, 0x0120, "", "", ""},
        {kOsSopDoublePrimeDebug, 0x0120, "", "", ""},
        {kOsHardReset, 0x0120, "", "", ""},
        {kOsUnknown, 0x0120, "", "", ""},
    };
    for (const Case& c : cases) {
        const CCCPacket packet = HeaderPacket(c.kind, c.header);
        EXPECT_EQ(PowerRoleText(packet), c.power) << c.kind << " " << c.header;
        EXPECT_EQ(DataRoleText(packet), c.data) << c.kind << " " << c.header;
        EXPECT_EQ(CablePlugText(packet), c.plug) << c.kind << " " << c.header;
    }
}

TEST(RoleTexts, GoodSopPrimeMessageFromACablePlug)
{
    // GoodCRC, revision 3.0, cable plug bit set.
    CCCPacket packet = test::MessagePacket(test::kLineSopPrime, {0x81, 0x01});
    ASSERT_TRUE(DecodeMessage(packet));
    EXPECT_EQ(CablePlugText(packet), "Cable Plug");
    EXPECT_EQ(PowerRoleText(packet), "");
    EXPECT_EQ(DataRoleText(packet), "");
}

TEST(SymbolListText, KCodesDataDigitsAndNothingForInvalid)
{
    test::LineBits line;
    for (uint8_t value : {test::kLineSync1, test::kLineSync2, test::kLineSync3, test::kLineRst1, test::kLineRst2,
                          test::kLineData[0x0], test::kLineData[0x9], test::kLineData[0xA], test::kLineData[0xF],
                          uint8_t(0x00) /* invalid */, test::kLineEop, test::kLineData[0xC]})
        line.Symbol(value);
    CCCPacket packet = line.Packet();
    EXPECT_EQ(SymbolListText(packet), "[SYNC-1][SYNC-2][SYNC-3][RST-1][RST-2]09AF[EOP]C");
    packet.bitCount = test::kPreambleBits + 6 * 5 + 4;
    EXPECT_EQ(SymbolListText(packet), "[SYNC-1][SYNC-2][SYNC-3][RST-1][RST-2]0");
    packet.bitCount = 30000;  // never beyond the bits held
    EXPECT_EQ(SymbolListText(packet), "[SYNC-1][SYNC-2][SYNC-3][RST-1][RST-2]09AF[EOP]C");
    packet.bitCount = -1;
    EXPECT_EQ(SymbolListText(packet), "");
}

TEST(SymbolListText, DecodedPacket)
{
    CCCPacket packet = test::MessagePacket(test::kLineSop, {0x41, 0x00});
    DecodeMessage(packet);
    EXPECT_EQ(SymbolListText(packet), "[SYNC-1][SYNC-1][SYNC-1][SYNC-2]1400BBC6BB8A[EOP]");
}

TEST(CrcText, GoodBadAndNoCrc)
{
    struct Case { uint32_t kind; uint32_t crc; bool good; const char* text; };
    const Case cases[] = {
        {kOsSop, 0xA8BB6CBBu, true, "A8BB6CBBh"},
        {kOsSop, 0x0000ABCDu, false, "0000ABCDh(Bad)"},
        {kOsSopDoublePrimeDebug, 0x12345678u, true, "12345678h"},
        {kOsSopPrime, 0xFFFFFFFFu, false, "FFFFFFFFh(Bad)"},
        {kOsHardReset, 0x12345678u, true, "-"},
        {kOsUnknown, 0x12345678u, false, "-"},
        {kOsTooShort, 0, false, "-"},
    };
    for (const Case& c : cases) {
        CCCPacket packet = HeaderPacket(c.kind, 0);
        packet.crcReceived = c.crc;
        packet.crcGood = c.good;
        EXPECT_EQ(CrcText(packet), c.text) << c.kind;
    }
}

}  // namespace
}  // namespace kovaro
