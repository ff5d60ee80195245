/*
 * Converts between pixels and times and tells which part of the plot a pixel is in. Times are
 * measured from viewStart and columns from plotLeft, with timeScale as pixels per time unit, and
 * sums and differences of times saturate.
 */
#include "graph/graph_hit_test.h"

#include "graph/pixel_math.h"

namespace kovaro {

int64_t TimeAtX(const GraphViewState& state, const GraphGeometry& g, int32_t x)
{
    // With plotLeft 50, a scale of 0.01 and x 150, this is viewStart + 10000.
    return SaturatingAdd(state.viewStart, TruncTime(double(float(int64_t(x) - g.plotLeft) / state.timeScale)));
}

int32_t PlotOffsetOf(const GraphViewState& state, int64_t t)
{
    return TruncPixel(double(float(SaturatingSub(t, state.viewStart)) * state.timeScale));
}

bool InPlot(const GraphGeometry& g, int32_t x, int32_t y)
{
    return x >= g.plotLeft && x < g.PlotRight() && y >= g.plotTop && y < g.plotBottom;
}

bool InPlotColumns(const GraphGeometry& g, int32_t x) { return x >= g.plotLeft && x <= g.PlotRight(); }

bool GraphShown(const GraphViewState& state, ValueGraph graph)
{
    switch (graph) {
    case ValueGraph::Voltage: return state.showVoltGraph;
    case ValueGraph::Current: return state.showCurrGraph;
    case ValueGraph::Wattage: return state.showWattGraph;
    }
    // Reached only by a value outside the enum.
    return false;
}

bool AreaContains(const GraphGeometry& g, ValueGraph graph, int32_t y)
{
    switch (graph) {
    case ValueGraph::Voltage: return y >= g.voltTop && y < g.voltBottom;
    case ValueGraph::Current: return y >= g.currTop && y < g.currBottom;
    case ValueGraph::Wattage: return y >= g.wattTop && y < g.wattBottom;
    }
    return false;
}

}  // namespace kovaro
