#pragma once
// The time axis along the top of the plot and the value axes of the three
// graphs: step tables, label texts and their painting.
#include <cstdint>
#include <string>

#include "graph/drawing_settings.h"
#include "graph/graph_painter.h"
#include "graph/graph_view_state.h"

namespace kovaro {

enum class TimeUnit : uint8_t { Microseconds, Milliseconds, Seconds, Minutes, Hours, Days };

struct TimeSteps {
    int64_t major, minor;
    TimeUnit unit;
};
// The steps for the time that 640 pixels cover at `timeScale`.
TimeSteps TimeStepsFor(float timeScale);
std::string TimeLabel(int64_t t, TimeUnit unit);

enum class ValueGraph : uint8_t { Voltage, Current, Wattage };

struct ValueSteps {
    int32_t minor, major;
    int32_t labelStep;  // 0: only the zero line is labelled
    int32_t limit;      // values run from 0 to here
    bool thousandths;   // labels show v/1000 (V, A, W) rather than v (mA, mW)
};
ValueSteps ValueStepsFor(ValueGraph graph, int32_t plotHeight, float scale, int32_t fontHeight);
std::string ValueLabel(ValueGraph graph, int32_t v, const ValueSteps& steps);

void PaintTimeGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                   const DrawingSettings& settings);
void PaintVoltageGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                      const DrawingSettings& settings);
void PaintCurrentGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                      const DrawingSettings& settings);
void PaintWattageGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                      const DrawingSettings& settings);

}  // namespace kovaro
