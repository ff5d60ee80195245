#include "views/ctrl_view_model.h"

#include <algorithm>
#include <cstdlib>

#include "capture/text_format.h"

namespace kovaro {
namespace {

constexpr int kZeroVoltageMv = 10;
constexpr int kNoCurrentPictureMv = 3000;
constexpr int kMargin = 7;

struct ClassRange {
    int low, high, ccClass;
};
// Checked in order: the three advertisements first, then what lies below,
// between and a little above them.
constexpr ClassRange kClassRanges[] = {
    {250, 610, 3}, {700, 1160, 4}, {1310, 2040, 5}, {0, 249, 0}, {611, 699, 2}, {1161, 1309, 2}, {2041, 2180, 2},
};

const char* const kClassNames[] = {"", "", "vRd-Connect", "vRd-USB", "vRd-1.5", "vRd-3.0"};

int Volts(int mv) { return mv <= kZeroVoltageMv ? 0 : mv; }

std::string VoltText(const char* format, int mv) { return Format(format, double(float(mv) / 1000.0f)); }
std::string AmpText(int ma) { return Format("%1.3f [A]", double(float(ma) / 1000.0f)); }
std::string WattText(int mv, int ma) { return Format("%3.2f [W]", double(float(ma) * float(mv) / 1000.0f / 1000.0f)); }

std::string PeakLines(const char* title, int32_t mw, uint16_t mv, int16_t ma)
{
    return Format("%s\n  %3.2f [W] (%2.2f [V] %1.3f [A])\n", title, double(float(mw) / 1000.0f),
                  double(float(mv) / 1000.0f), double(float(ma) / 1000.0f));
}

}  // namespace

int CcClass(int mv)
{
    for (const ClassRange& r : kClassRanges)
        if (mv >= r.low && mv <= r.high)
            return r.ccClass;
    return 0;
}

bool IsRdClass(int ccClass) { return ccClass >= 2 && ccClass <= 5; }

std::string CcClassText(int ccClass, int line)
{
    if (!IsRdClass(ccClass))
        return {};
    return std::string(kClassNames[ccClass]) + (line == 0 ? " (CC1)" : " (CC2)");
}

CtrlReadouts ReadoutsOf(const LiveReadings& cal)
{
    CtrlReadouts r;
    const int vbus = Volts(cal.vbusMv);
    const int cc1 = Volts(cal.cc1Mv);
    const int cc2 = Volts(cal.cc2Mv);
    // The CC currents keep their sign relative to the VBUS current's direction.
    const int sign = cal.vbusMa < 0 ? -1 : 1;
    const int vbusMa = std::abs(int(cal.vbusMa));
    const int cc1Ma = sign * cal.cc1Ma;
    const int cc2Ma = sign * cal.cc2Ma;

    r.vbusVoltage = VoltText("%2.2f [V]", vbus);
    r.vbusCurrent = AmpText(vbusMa);
    r.vbusPower = WattText(vbus, vbusMa);
    r.cc1Voltage = VoltText("%1.2f [V]", cc1);
    r.cc1Current = AmpText(cc1Ma);
    r.cc2Voltage = VoltText("%1.2f [V]", cc2);
    r.cc2Current = AmpText(cc2Ma);

    if (cal.vbusMa > 0)
        r.picture = DirectionPicture::kPositive;
    else if (cal.vbusMa < 0)
        r.picture = DirectionPicture::kNegative;
    else if (vbus > kNoCurrentPictureMv)
        r.picture = DirectionPicture::kNoCurrent;

    const int class1 = CcClass(cc1);
    const int class2 = CcClass(cc2);
    r.ccStatus = CcClassText(class1, 0) + CcClassText(class2, 1);

    int vconnMv = 0, vconnMa = 0;
    if (IsRdClass(class1) && !IsRdClass(class2) && cc2 != 0) {
        vconnMv = cc2;
        vconnMa = cc2Ma;
    } else if (IsRdClass(class2) && !IsRdClass(class1) && cc1 != 0) {
        vconnMv = cc1;
        vconnMa = cc1Ma;
    }
    r.vconnVoltage = VoltText("%1.2f [V]", vconnMv);
    r.vconnPower = WattText(vconnMv, vconnMa);
    return r;
}

std::string PeakPowerText(const CaptureStatistics& s)
{
    std::string text;
    if (s.maxVbusPower != 0)
        text += PeakLines("Peak VBUS Power", s.maxVbusPower, s.maxVbusPowerMv, s.maxVbusPowerMa);
    if (s.minVbusPower != 0)
        text += PeakLines("Peak VBUS Power (Dir=Rvs)", s.minVbusPower, s.minVbusPowerMv, s.minVbusPowerMa);
    return text;
}

CtrlButtons CtrlButtonsOf(bool connected, bool capturing, bool hasSamples)
{
    return CtrlButtons{connected && !capturing, connected && capturing, hasSamples};
}

void CtrlViewModel::Refresh(bool connected, const LiveReadings& cal)
{
    if (connected) {
        readouts_ = ReadoutsOf(cal);
        return;
    }
    const std::string keptStatus = readouts_.ccStatus;
    readouts_ = CtrlReadouts{};
    readouts_.ccStatus = keptStatus;
}

CtrlLayout LayoutCtrlView(int viewHeight)
{
    const int h = std::clamp(viewHeight, 0, CtrlLayout::kMaxHeight);
    const int b = h - kMargin;
    const int c = (h - 21) / 3;
    const int w = 5 * c;
    const int r = c / 2;
    const int p = kMargin + int(1.5 * c);

    CtrlLayout l;
    l.picture = {kMargin, kMargin, w, p};
    l.ccStatus = {kMargin, p + kMargin, w, r};
    l.vbusPower = {kMargin, p + r + 14, w, c};
    for (int i = 0; i < 4; ++i) {
        const int x = (5 * i + 5) * c + 14 + 7 * i;
        l.columns[size_t(i)] = {{x, kMargin, w, c}, {x, c + 14, w, c}, {x, 2 * c + 21, w, c}};
    }
    const int buttons = 25 * c + 49;
    l.run = {buttons, kMargin, b, b};
    l.pause = {buttons + h, kMargin, b, b};
    l.clear = {buttons + 2 * h, kMargin, b, b};
    l.peak = {25 * c + 63 + 2 * h + b, kMargin, 3 * b, b};
    l.readoutFontHeight = c - 2;
    l.statusFontHeight = r - 2;
    l.peakFontHeight = int(0.7 * c) - 2;
    return l;
}

int CtrlRowHeight(int storedHeight, int windowHeight)
{
    return storedHeight > 0 ? storedHeight : std::min(windowHeight / 4, 100);
}

}  // namespace kovaro
