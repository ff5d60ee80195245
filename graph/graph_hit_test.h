#pragma once
// Where a pixel of the view falls: the time of a column, the plot, the
// columns of the plot and the area of each value graph.
#include <cstdint>

#include "graph/graph_view_state.h"

namespace kovaro {

enum class ValueGraph : uint8_t { Voltage, Current, Wattage };

// viewStart + trunc((x - plotLeft) / timeScale): the time under column x.
int64_t TimeAtX(const GraphViewState& state, const GraphGeometry& g, int32_t x);

// Plot offset of a time, in the single precision the drawing uses.
int32_t PlotOffsetOf(const GraphViewState& state, int64_t t);

// plotLeft <= x < plotLeft + plotWidth and plotTop <= y < plotBottom.
bool InPlot(const GraphGeometry& g, int32_t x, int32_t y);
// plotLeft <= x <= plotLeft + plotWidth: both edges count.
bool InPlotColumns(const GraphGeometry& g, int32_t x);

bool GraphShown(const GraphViewState& state, ValueGraph graph);
// The graph's area holds y: top included, bottom excluded.
bool AreaContains(const GraphGeometry& g, ValueGraph graph, int32_t y);

}  // namespace kovaro
