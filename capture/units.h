#pragma once
// Units, calibration and power of the supply readings.
// Voltages are unsigned millivolts, currents signed milliamperes, power milliwatts.
#include <cstdint>

namespace kovaro {

// Calibration ratios are parts per million; this one leaves values untouched.
inline constexpr int32_t kUnityCalRatio = 1000000;

// Calibration ratio order, as stored in settings and in record files.
enum CalIndex { kCalVbusMv, kCalCc1Mv, kCalCc2Mv, kCalVbusMa, kCalCc1Ma, kCalCc2Ma, kCalCount };

// Applies ratio r (ppm) to v. The unity ratio must stay bit-exact, so it never
// goes through the single-precision path.
int32_t Calibrate(int32_t value, int32_t ratio);

// Converts a raw current word of the analyzer to milliamperes: a dead band of
// -2..+2 reads as 0, the rest scales by 1500/1598, truncated toward zero.
int16_t CurrentFromRaw(uint16_t rawWord);

// mV x mA / 1000, truncated toward zero.
inline int32_t PowerMw(uint16_t mv, int16_t ma) { return int32_t(mv) * ma / 1000; }

}  // namespace kovaro
