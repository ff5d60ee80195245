#pragma once
// One periodic measurement of the three supply lines.
#include <array>
#include <cstdint>
#include <string>

#include "capture/units.h"

namespace kovaro {

class CCaptureStore;

// Laid out so that a sample costs 40 bytes; the store keeps millions of them.
struct CVbusInfo {
    uint64_t relTimeUs = 0;  // since the first sample of the record file
    uint16_t vbusMv = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc2Mv = 0;
    int16_t vbusMa = 0;
    int16_t cc1Ma = 0;
    int16_t cc2Ma = 0;
    const CCaptureStore* store = nullptr;
    uint64_t fileOffset = 0;  // offset of the 64-byte block that carried the sample
};

// A sample record as the analyzer sends it (16 bytes in a sample block).
struct RawSample {
    uint32_t timeStamp = 0;
    uint16_t vbusMv = 0;
    uint16_t vbusCurrent = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc1Current = 0;
    uint16_t cc2Mv = 0;
    uint16_t cc2Current = 0;
};

using CalRatios = std::array<int32_t, kCalCount>;
inline constexpr CalRatios kUnityCalRatios = {kUnityCalRatio, kUnityCalRatio, kUnityCalRatio,
                                              kUnityCalRatio, kUnityCalRatio, kUnityCalRatio};

// Converts and calibrates the six readings of a raw record into `info`.
// A calibrated value outside its 16-bit field is clamped rather than wrapped,
// so an aggressive ratio can never turn 48 V into a few volts.
void SetCalibratedValues(CVbusInfo& info, const RawSample& raw, const CalRatios& ratios);

// Text forms of a sample, as the export and the graph read-outs show them.
// `reversed` is the user's VBUS current direction choice.
std::string VbusVoltageText(const CVbusInfo& info);
std::string VbusCurrentText(const CVbusInfo& info, bool reversed);
std::string VbusPowerText(const CVbusInfo& info, bool reversed);
std::string CcVoltageText(uint16_t mv);
std::string CcCurrentText(int16_t ma, bool reversed);

}  // namespace kovaro
