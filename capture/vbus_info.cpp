#include "capture/vbus_info.h"

#include <algorithm>

#include "capture/text_format.h"

namespace kovaro {
namespace {

uint16_t CalibratedVoltage(uint16_t mv, int32_t ratio)
{
    return uint16_t(std::clamp<int32_t>(Calibrate(mv, ratio), 0, UINT16_MAX));
}

int16_t CalibratedCurrent(uint16_t rawWord, int32_t ratio)
{
    return int16_t(std::clamp<int32_t>(Calibrate(CurrentFromRaw(rawWord), ratio), INT16_MIN, INT16_MAX));
}

float Signed(int16_t ma, bool reversed) { return float(reversed ? -int32_t(ma) : int32_t(ma)); }

}  // namespace

void SetCalibratedValues(CVbusInfo& info, const RawSample& raw, const CalRatios& ratios)
{
    info.vbusMv = CalibratedVoltage(raw.vbusMv, ratios[kCalVbusMv]);
    info.cc1Mv = CalibratedVoltage(raw.cc1Mv, ratios[kCalCc1Mv]);
    info.cc2Mv = CalibratedVoltage(raw.cc2Mv, ratios[kCalCc2Mv]);
    info.vbusMa = CalibratedCurrent(raw.vbusCurrent, ratios[kCalVbusMa]);
    info.cc1Ma = CalibratedCurrent(raw.cc1Current, ratios[kCalCc1Ma]);
    info.cc2Ma = CalibratedCurrent(raw.cc2Current, ratios[kCalCc2Ma]);
}

std::string VbusVoltageText(const CVbusInfo& info)
{
    return Format("%2.2f", double(float(info.vbusMv) / 1000.0f));
}

std::string VbusCurrentText(const CVbusInfo& info, bool reversed)
{
    return Format("%1.3f", double(Signed(info.vbusMa, reversed) / 1000.0f));
}

std::string VbusPowerText(const CVbusInfo& info, bool reversed)
{
    const float watts = Signed(info.vbusMa, reversed) * float(info.vbusMv) / 1000.0f / 1000.0f;
    return Format("%.3f", double(watts));
}

std::string CcVoltageText(uint16_t mv) { return Format("%1.2f", double(float(mv) / 1000.0f)); }

std::string CcCurrentText(int16_t ma, bool reversed)
{
    return Format("%1.3f", double(Signed(ma, reversed) / 1000.0f));
}

}  // namespace kovaro
