#include <gtest/gtest.h>

#include "views/ctrl_view_model.h"

namespace kovaro {
namespace {

LiveReadings Live(uint16_t vbusMv, int16_t vbusMa, uint16_t cc1Mv, uint16_t cc2Mv, int16_t cc1Ma = 0,
                  int16_t cc2Ma = 0)
{
    LiveReadings r;
    r.vbusMv = vbusMv;
    r.vbusMa = vbusMa;
    r.cc1Mv = cc1Mv;
    r.cc2Mv = cc2Mv;
    r.cc1Ma = cc1Ma;
    r.cc2Ma = cc2Ma;
    return r;
}

TEST(CtrlViewModel, CcClassBoundaries)
{
    const struct {
        int mv;
        const char* text;
    } cases[] = {{0, ""},      {249, ""},     {250, "vRd-USB (CC1)"},  {610, "vRd-USB (CC1)"},
                 {611, "vRd-Connect (CC1)"}, {699, "vRd-Connect (CC1)"}, {700, "vRd-1.5 (CC1)"},
                 {1160, "vRd-1.5 (CC1)"},    {1161, "vRd-Connect (CC1)"}, {1310, "vRd-3.0 (CC1)"},
                 {2040, "vRd-3.0 (CC1)"},    {2041, "vRd-Connect (CC1)"}, {2180, "vRd-Connect (CC1)"},
                 {2181, ""},                 {5000, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CcClassText(CcClass(c.mv), 0), c.text) << c.mv;
}

TEST(CtrlViewModel, VconnOnTheLineWithoutRd)
{
    const CtrlReadouts r = ReadoutsOf(Live(5000, 1000, 1000, 5000, 0, 50));
    EXPECT_EQ(r.ccStatus, "vRd-1.5 (CC1)");
    EXPECT_EQ(r.vconnVoltage, "5.00 [V]");
    EXPECT_EQ(r.vconnPower, "0.25 [W]");

    const CtrlReadouts reverse = ReadoutsOf(Live(5000, 1000, 4900, 400, 30, 0));
    EXPECT_EQ(reverse.ccStatus, "vRd-USB (CC2)");
    EXPECT_EQ(reverse.vconnVoltage, "4.90 [V]");

    const CtrlReadouts both = ReadoutsOf(Live(5000, 1000, 400, 1500));
    EXPECT_EQ(both.ccStatus, "vRd-USB (CC1)vRd-3.0 (CC2)");
    EXPECT_EQ(both.vconnVoltage, "0.00 [V]");
    EXPECT_EQ(both.vconnPower, "0.00 [W]");
}

TEST(CtrlViewModel, NegativeCurrentShowsMagnitudeAndFlipsTheCcCurrents)
{
    const CtrlReadouts r = ReadoutsOf(Live(5000, -1500, 1000, 0, 20, -5));
    EXPECT_EQ(r.vbusVoltage, "5.00 [V]");
    EXPECT_EQ(r.vbusCurrent, "1.500 [A]");
    EXPECT_EQ(r.vbusPower, "7.50 [W]");
    EXPECT_EQ(r.cc1Current, "-0.020 [A]");
    EXPECT_EQ(r.cc2Current, "0.005 [A]");
    EXPECT_EQ(r.picture, DirectionPicture::kNegative);
    EXPECT_EQ(ReadoutsOf(Live(5000, 1500, 0, 0)).picture, DirectionPicture::kPositive);
}

TEST(CtrlViewModel, SmallVoltagesReadZeroAndThePictureNeedsVbus)
{
    EXPECT_EQ(ReadoutsOf(Live(10, 0, 10, 11)).vbusVoltage, "0.00 [V]");
    EXPECT_EQ(ReadoutsOf(Live(10, 0, 10, 11)).cc1Voltage, "0.00 [V]");
    EXPECT_EQ(ReadoutsOf(Live(10, 0, 10, 11)).cc2Voltage, "0.01 [V]");
    EXPECT_EQ(ReadoutsOf(Live(3000, 0, 0, 0)).picture, DirectionPicture::kHidden);
    EXPECT_EQ(ReadoutsOf(Live(3001, 0, 0, 0)).picture, DirectionPicture::kNoCurrent);
}

TEST(CtrlViewModel, DisconnectedEmptiesTheReadoutsButKeepsTheStatus)
{
    CtrlViewModel m;
    m.Refresh(true, Live(5000, 100, 1000, 0));
    EXPECT_TRUE(m.StatusShown());
    m.Refresh(false, {});
    EXPECT_EQ(m.Readouts().vbusVoltage, "");
    EXPECT_EQ(m.Readouts().vconnPower, "");
    EXPECT_EQ(m.Readouts().ccStatus, "vRd-1.5 (CC1)");
    EXPECT_FALSE(m.StatusShown());
}

TEST(CtrlViewModel, PeakText)
{
    CaptureStatistics s;
    EXPECT_EQ(PeakPowerText(s), "");
    s.maxVbusPower = 45000;
    s.maxVbusPowerMv = 20000;
    s.maxVbusPowerMa = 2250;
    EXPECT_EQ(PeakPowerText(s), "Peak VBUS Power\n  45.00 [W] (20.00 [V] 2.250 [A])\n");
    s.minVbusPower = -2500;
    s.minVbusPowerMv = 5000;
    s.minVbusPowerMa = -500;
    EXPECT_EQ(PeakPowerText(s), "Peak VBUS Power\n  45.00 [W] (20.00 [V] 2.250 [A])\n"
                                "Peak VBUS Power (Dir=Rvs)\n  -2.50 [W] (5.00 [V] -0.500 [A])\n");
}

TEST(CtrlViewModel, Buttons)
{
    const struct {
        bool connected, capturing, samples;
        bool run, pause, clear;
    } cases[] = {{true, true, true, false, true, true},
                 {true, false, false, true, false, false},
                 {false, false, true, false, false, true},
                 {false, true, false, false, false, false}};
    for (const auto& c : cases) {
        const CtrlButtons b = CtrlButtonsOf(c.connected, c.capturing, c.samples);
        EXPECT_EQ(b.run, c.run);
        EXPECT_EQ(b.pause, c.pause);
        EXPECT_EQ(b.clear, c.clear);
    }
}

TEST(CtrlViewModel, LayoutOfAHundredPixelsAndTheCap)
{
    const CtrlLayout l = LayoutCtrlView(100);
    // c = 26, w = 130, r = 13, p = 46, B = 93
    EXPECT_EQ(l.picture, (CtrlBox{7, 7, 130, 46}));
    EXPECT_EQ(l.ccStatus, (CtrlBox{7, 53, 130, 13}));
    EXPECT_EQ(l.vbusPower, (CtrlBox{7, 73, 130, 26}));
    EXPECT_EQ(l.columns[0].label, (CtrlBox{144, 7, 130, 26}));
    EXPECT_EQ(l.columns[1].top, (CtrlBox{281, 40, 130, 26}));
    EXPECT_EQ(l.columns[3].bottom, (CtrlBox{555, 73, 130, 26}));
    EXPECT_EQ(l.run, (CtrlBox{699, 7, 93, 93}));
    EXPECT_EQ(l.pause, (CtrlBox{799, 7, 93, 93}));
    EXPECT_EQ(l.clear, (CtrlBox{899, 7, 93, 93}));
    EXPECT_EQ(l.peak, (CtrlBox{1006, 7, 279, 93}));
    EXPECT_EQ(l.readoutFontHeight, 24);
    EXPECT_EQ(l.statusFontHeight, 11);
    EXPECT_EQ(l.peakFontHeight, 16);

    const CtrlLayout capped = LayoutCtrlView(300);
    const CtrlLayout at200 = LayoutCtrlView(200);
    EXPECT_EQ(capped.peak, at200.peak);
    EXPECT_EQ(capped.run, at200.run);
}

TEST(CtrlViewModel, RowHeight)
{
    EXPECT_EQ(CtrlRowHeight(0, 700), 100);
    EXPECT_EQ(CtrlRowHeight(0, 300), 75);
    EXPECT_EQ(CtrlRowHeight(140, 700), 140);
}

}  // namespace
}  // namespace kovaro
