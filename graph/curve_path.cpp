#include "graph/curve_path.h"

#include <algorithm>

#include "graph/pixel_math.h"

namespace kovaro {

void CurvePath::Draw(int32_t x, int32_t p)
{
    points_.push_back({x, int32_t(std::clamp<int64_t>(int64_t(zeroY_) - p, -kPixelLimit, kPixelLimit))});
}

void CurvePath::Sample(int32_t x, int32_t p, bool peak)
{
    if (!started_ || x != columnX_) {
        if (started_)
            Draw(columnX_, previousP_);
        columnX_ = x;
        low_ = high_ = p;
        Draw(x, p);
    } else if (p < low_ || p > high_ || peak) {
        low_ = std::min(low_, p);
        high_ = std::max(high_, p);
        Draw(x, p);
    }
    if (peak)
        peaks_.push_back(points_.back());
    previousP_ = p;
    started_ = true;
}

void CurvePath::Column(int32_t x, int32_t first, int32_t low, int32_t high, int32_t last)
{
    Sample(x, first, false);
    // Whichever extreme equals the last value comes second, so that the
    // column ends where a walk of its samples would.
    const bool lowLast = last == low && low != high;
    for (const int32_t p : {lowLast ? high : low, lowLast ? low : high})
        Sample(x, p, false);
    previousP_ = last;
}

}  // namespace kovaro
