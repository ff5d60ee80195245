#pragma once
// The graph's state: what is shown, the time window, the value ranges and
// scales, and the geometry the layout pass derives from the window size.
#include <cstdint>

#include "graph/graph_painter.h"

namespace kovaro {

struct GraphViewState {
    static constexpr float kTimeScaleMin = 1024.0f / 360000000000.0f;  // 1024 pixels for 100 hours
    static constexpr float kTimeScaleMax = 1.0f;
    static constexpr int64_t kEmptyDataLast = 100000000;  // 100 s when there is no sample
    static constexpr int32_t kDefaultFontHeight = 16;

    bool showVoltGraph = true, showCurrGraph = true, showWattGraph = true;
    bool showVbusVolt = true, showVbusCurr = true, showCc1Volt = true, showCc1Curr = false, showCc2Volt = true,
         showCc2Curr = false;
    bool showPdRow = true;
    bool showPoints = false;
    float timeScale = 1.0f;  // pixels per microsecond
    int64_t viewCentre = 0, viewStart = 0, viewEnd = 0;
    int64_t dataFirst = 0, dataLast = kEmptyDataLast;
    int32_t voltMin = 0, voltMax = 0;
    int32_t currMin = 0, currMax = 0;
    int32_t wattMin = 0, wattMax = 0;
    float voltScale = 0.01f, currScale = 0.1f, wattScale = 0.01f;  // pixels per mV, mA, mW
    int32_t voltOffset = 10, currOffset = 10, wattOffset = 10;     // zero line above the plot's bottom
    int32_t pdOffset = 0;
    float pdScale = 1.0f;
    bool invertCurrentAxis = false;
    bool currentReversed = false;
    int32_t fontHeight = kDefaultFontHeight;
    bool relayoutPending = false;
};

// Derived by the layout pass.
struct GraphGeometry {
    static constexpr int32_t kSideMargin = 150;
    static constexpr int32_t kTopMargin = 64;
    static constexpr int32_t kSmallBottomMargin = 74;
    static constexpr int32_t kTimeStripHeight = 28;
    static constexpr int32_t kPaintSideExtra = 86;
    static constexpr int32_t kAreaPad = 16;
    static constexpr int32_t kPdRowGap = 34;
    static constexpr int32_t kPdRowHeight = 16;

    int32_t windowWidth = 1, windowHeight = 1;
    int32_t bottomMargin = kSmallBottomMargin;
    int32_t plotLeft = kSideMargin, plotTop = kTopMargin;
    int32_t plotWidth = 1, plotHeight = 1;
    int32_t plotBottom = kTopMargin + 1;
    int32_t voltZeroY = 0, currZeroY = 0, wattZeroY = 0;
    int32_t voltTop = 0, voltBottom = 0, currTop = 0, currBottom = 0, wattTop = 0, wattBottom = 0;
    int32_t pdRowTop = 0;
    int32_t measureBandRight = 0;

    int32_t PlotRight() const { return plotLeft + plotWidth; }
    // Everything the plot paints lies in here: the plot, the time strip
    // above it and the label margins beside it.
    PixelRect PaintRect() const
    {
        return {plotLeft - kPaintSideExtra, plotTop - kTimeStripHeight, PlotRight() + kPaintSideExtra, plotBottom};
    }
};

}  // namespace kovaro
