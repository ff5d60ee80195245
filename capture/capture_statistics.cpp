#include "capture/capture_statistics.h"

#include <algorithm>

namespace kovaro {

void CaptureStatistics::Add(const CVbusInfo& s)
{
    maxVoltage = std::max({maxVoltage, s.vbusMv, s.cc1Mv, s.cc2Mv});
    minCurrent = std::min({minCurrent, s.vbusMa, s.cc1Ma, s.cc2Ma});
    maxCurrent = std::max({maxCurrent, s.vbusMa, s.cc1Ma, s.cc2Ma});
    const int32_t vbus = PowerMw(s.vbusMv, s.vbusMa);
    const int32_t cc1 = PowerMw(s.cc1Mv, s.cc1Ma);
    const int32_t cc2 = PowerMw(s.cc2Mv, s.cc2Ma);
    minPower = std::min({minPower, vbus, cc1, cc2});
    maxPower = std::max({maxPower, vbus, cc1, cc2});
    if (vbus > maxVbusPower) {
        maxVbusPower = vbus;
        maxVbusPowerMv = s.vbusMv;
        maxVbusPowerMa = s.vbusMa;
    }
    if (vbus < minVbusPower) {
        minVbusPower = vbus;
        minVbusPowerMv = s.vbusMv;
        minVbusPowerMa = s.vbusMa;
    }
}

}  // namespace kovaro
