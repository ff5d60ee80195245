#include "capture/units.h"

namespace kovaro {

int32_t Calibrate(int32_t value, int32_t ratio)
{
    if (ratio == kUnityCalRatio)
        return value;
    const float scaled = float(ratio) * float(value) / 1000000.0f;
    return int32_t(scaled);
}

int16_t CurrentFromRaw(uint16_t rawWord)
{
    const int32_t raw = int16_t(rawWord);
    if (raw >= -2 && raw <= 2)
        return 0;
    return int16_t(raw * 1500 / 1598);
}

}  // namespace kovaro
