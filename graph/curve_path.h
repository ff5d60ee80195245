#pragma once
// The points of one curve, column by column: per pixel column only the
// samples that widen the column's low or high are drawn, and each column is
// closed at its last value before the next one starts.
#include <cstdint>
#include <vector>

#include "graph/graph_painter.h"

namespace kovaro {

class CurvePath {
public:
    explicit CurvePath(int32_t zeroY) : zeroY_(zeroY) {}

    // One sample at column x with plotted height p; a peak sample is drawn
    // even inside its column.
    void Sample(int32_t x, int32_t p, bool peak);
    // A whole column known only by its first, lowest, highest and last
    // heights: the same pixels as walking its samples.
    void Column(int32_t x, int32_t first, int32_t low, int32_t high, int32_t last);

    const std::vector<PixelPoint>& Points() const { return points_; }
    const std::vector<PixelPoint>& Peaks() const { return peaks_; }

private:
    void Draw(int32_t x, int32_t p);

    int32_t zeroY_;
    bool started_ = false;
    int32_t columnX_ = 0, low_ = 0, high_ = 0, previousP_ = 0;
    std::vector<PixelPoint> points_;
    std::vector<PixelPoint> peaks_;
};

}  // namespace kovaro
