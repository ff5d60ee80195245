#pragma once
// Conversions that keep every coordinate finite and inside int32 range,
// whatever the times and scales: a value far off the plot is still far off,
// never wrapped around onto it.
#include <cmath>
#include <cstdint>
#include <limits>

namespace kovaro {

inline constexpr int32_t kPixelLimit = 1 << 30;

// trunc(v), held within +-2^30 (NaN counts as 0).
inline int32_t TruncPixel(double v)
{
    if (!(v == v))
        return 0;
    if (v >= kPixelLimit)
        return kPixelLimit;
    if (v <= -kPixelLimit)
        return -kPixelLimit;
    return int32_t(v);
}

// a - b, saturated at the 64-bit limits.
inline int64_t SaturatingSub(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

inline int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// trunc(v) as a 64-bit count, saturated.
inline int64_t TruncTime(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(v);
}

}  // namespace kovaro
