#include <gtest/gtest.h>

#include "capture/units.h"
#include "capture/vbus_info.h"

namespace kovaro {
namespace {

TEST(Calibrate, UnityRatioIsExactForEveryInput)
{
    for (int32_t v = -32768; v <= 65535; ++v)
        ASSERT_EQ(Calibrate(v, kUnityCalRatio), v);
}

TEST(Calibrate, OtherRatiosGoThroughSinglePrecision)
{
    struct Case { int32_t value, ratio, expected; };
    const Case cases[] = {
        {20000, 1000001, 20000},   // 20000.02 truncated
        {48000, 1010000, 48480},
        {1000, 999000, 999},
        {-1000, 1500000, -1500},
        {-999, 1000500, -999},     // -999.4995 truncates toward zero
        {65535, 1000001, int32_t(float(1000001) * float(65535) / 1000000.0f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calibrate(c.value, c.ratio), c.expected) << c.value << " @ " << c.ratio;
}

TEST(CurrentFromRaw, DeadBandAndScaling)
{
    struct Case { int16_t raw; int16_t ma; };
    const Case cases[] = {
        {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
        {3, 2}, {-3, -2}, {1598, 1500}, {-32768, -30758}, {32767, 30757},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentFromRaw(uint16_t(c.raw)), c.ma) << c.raw;
}

TEST(PowerMw, TruncatesTowardZeroAndKeepsHighVoltagesPositive)
{
    EXPECT_EQ(PowerMw(48000, 5000), 240000);
    EXPECT_EQ(PowerMw(5000, -3), -15);
    EXPECT_EQ(PowerMw(999, 1), 0);
    EXPECT_EQ(PowerMw(999, -1), 0);
    EXPECT_EQ(PowerMw(65535, 32767), 2147385);
}

TEST(SampleValues, ConvertCalibrateAndClamp)
{
    RawSample raw;
    raw.vbusMv = 48000;
    raw.vbusCurrent = uint16_t(int16_t(-3196));
    raw.cc1Mv = 1700;
    raw.cc1Current = 2;
    raw.cc2Mv = 0;
    raw.cc2Current = 3;
    CVbusInfo info;
    SetCalibratedValues(info, raw, kUnityCalRatios);
    EXPECT_EQ(info.vbusMv, 48000);
    EXPECT_EQ(info.vbusMa, -3000);
    EXPECT_EQ(info.cc1Mv, 1700);
    EXPECT_EQ(info.cc1Ma, 0);
    EXPECT_EQ(info.cc2Ma, 2);

    CalRatios doubled = kUnityCalRatios;
    doubled[kCalVbusMv] = 2000000;
    doubled[kCalVbusMa] = 20000000;
    SetCalibratedValues(info, raw, doubled);
    EXPECT_EQ(info.vbusMv, 65535);  // clamped, not wrapped to 30464
    EXPECT_EQ(info.vbusMa, -32768);
}

TEST(SampleText, FormatsInSinglePrecision)
{
    CVbusInfo info;
    info.vbusMv = 20123;
    info.vbusMa = -1500;
    EXPECT_EQ(VbusVoltageText(info), "20.12");
    EXPECT_EQ(VbusCurrentText(info, false), "-1.500");
    EXPECT_EQ(VbusCurrentText(info, true), "1.500");
    EXPECT_EQ(VbusPowerText(info, false), "-30.184");
    EXPECT_EQ(VbusPowerText(info, true), "30.184");
    EXPECT_EQ(CcVoltageText(1650), "1.65");
    EXPECT_EQ(CcCurrentText(-20, true), "0.020");
    info.vbusMv = 48000;
    EXPECT_EQ(VbusVoltageText(info), "48.00");
}

}  // namespace
}  // namespace kovaro
