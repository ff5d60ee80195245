#pragma once
// Extremes of the supply readings over a capture, updated per sample.
#include <cstdint>

#include "capture/vbus_info.h"

namespace kovaro {

struct CaptureStatistics {
    uint16_t maxVoltage = 0;
    int16_t minCurrent = 0;
    int16_t maxCurrent = 0;
    int32_t minPower = 0;
    int32_t maxPower = 0;
    int32_t maxVbusPower = 0;
    uint16_t maxVbusPowerMv = 0;
    int16_t maxVbusPowerMa = 0;
    int32_t minVbusPower = 0;
    uint16_t minVbusPowerMv = 0;
    int16_t minVbusPowerMa = 0;

    void Add(const CVbusInfo& s);
};

}  // namespace kovaro
