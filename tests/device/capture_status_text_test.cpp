#include <gtest/gtest.h>

#include "device/capture_status_text.h"

namespace kovaro {
namespace {

TEST(ElapsedTimeText, ThreeForms)
{
    struct Case {
        int64_t us;
        const char* text;
    };
    const Case cases[] = {
        {0, "  0s   0ms   0us"},
        {5042007, "  5s  42ms   7us"},
        {65042007, "  1min  5s 042ms 007us"},
        {3600000000 + 62000001, " 1h  1min  2s 000ms 001us"},
        {-1500, "- 0s   1ms 500us"},
        {-(int64_t(25) * 3600000000), "-25h  0min  0s 000ms 000us"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedTimeText(c.us), c.text) << c.us;
}

TEST(FileSizeText, KilobytesUpToTenMegabytes)
{
    EXPECT_EQ(FileSizeText(12345678, 100), "    [File Size=12MB (12%) ]");
    EXPECT_EQ(FileSizeText(9999999, 100), "    [File Size=9999KB (9%) ]");
    EXPECT_EQ(FileSizeText(10000000, 100), "    [File Size=10000KB (10%) ]");
    EXPECT_EQ(FileSizeText(10000001, 100), "    [File Size=10MB (10%) ]");
    EXPECT_EQ(FileSizeText(999, 1), "    [File Size=0KB (0%) ]");
    EXPECT_EQ(FileSizeText(500000, 1), "    [File Size=500KB (50%) ]");
}

TEST(CapturingText, AllParts)
{
    CapturingStatus st;
    st.elapsedUs = 65042007;
    st.bytesWritten = 12345678;
    st.maxFileSizeMb = 100;
    st.packets = 1234;
    st.maxPdCount = 99999;
    st.samples = 5000000;
    st.maxVbusCount = 9999999;
    EXPECT_EQ(CapturingText(st),
              "Capturing...   1min  5s 042ms 007us    [File Size=12MB (12%) ]    [PD Packets=1234 (1%) ]"
              "     [VBUS Samples=5000000 (50%) ]");
}

TEST(CaptureTexts, AsTheUserSeesThem)
{
    EXPECT_STREQ(kConnectedText, "Connected.  (Push \"Run\" button to start capturing.)");
    EXPECT_STREQ(kDisconnectedText, "Disconnected.  (Connect PD Kovaro Device to USB port.)");
}

}  // namespace
}  // namespace kovaro
