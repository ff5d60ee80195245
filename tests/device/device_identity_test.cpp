#include <gtest/gtest.h>

#include "device/device_identity.h"

namespace kovaro {
namespace {

TEST(FirmwareVersion, FromText)
{
    struct Case {
        const char* text;
        uint16_t previous;
        uint16_t expected;
    };
    const Case cases[] = {
        {"1.03", 0, 0x0103},
        {"0.92", 0, 0x0092},
        {"1.01", 0, 0x0101},
        {"2.10 beta", 0, 0x0210},
        {"1.0", 0, 0},           // too short: nothing learnt
        {"1.0", 0x0105, 0x0105}, // too short: the previous word stays
        {"", 0x0103, 0x0103},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareVersionFromText(c.text, c.previous), c.expected) << c.text;
}

TEST(FirmwareVersion, OldFirmwareIsBelowTheMinimum)
{
    EXPECT_LT(FirmwareVersionFromText("0.92", 0), kMinFirmwareVersion);
    EXPECT_LT(FirmwareVersionFromText("1.00", 0), kMinFirmwareVersion);
    EXPECT_GE(FirmwareVersionFromText("1.01", 0), kMinFirmwareVersion);
}

TEST(SerialBytes, PairsInReverseOrder)
{
    const SerialBytes expected = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_EQ(SerialBytesFromText("0123456789ABCDEF01234567"), expected);
}

TEST(SerialBytes, OtherCharactersAndMissingOnesReadAsZero)
{
    // Lower-case letters are not digits of the analyzer's serial.
    const SerialBytes lower = SerialBytesFromText("ab12");
    EXPECT_EQ(lower[11], 0x00);
    EXPECT_EQ(lower[10], 0x12);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(lower[i], 0) << i;
    const SerialBytes odd = SerialBytesFromText("F");
    EXPECT_EQ(odd[11], 0xF0);
    const SerialBytes longer = SerialBytesFromText("0123456789ABCDEF01234567FF");
    EXPECT_EQ(longer[0], 0x67);  // characters past 24 are not read
}

}  // namespace
}  // namespace kovaro
