#include "graph/graph_axes.h"

#include <cstdlib>
#include <vector>

#include "capture/text_format.h"
#include "graph/pixel_math.h"

namespace kovaro {

namespace {

struct TimeRow {
    int64_t major, minor;
    TimeUnit unit;
};

constexpr int64_t kMs = 1000, kS = 1000000, kMin = 60 * kS, kH = 60 * kMin, kDay = 24 * kH;

// A label may stand at every minor tick that is this far from the previous one.
constexpr int32_t kWideGap = 50;

}  // namespace

TimeSteps TimeStepsFor(float timeScale)
{
    const int64_t span = TruncTime(640.0 / double(timeScale));
    const int64_t ms = span / 1000, s = ms / 1000, min = s / 60, h = min / 60;
    if (h > 240)
        return {10 * kDay, kDay, TimeUnit::Days};
    if (h > 24)
        return {kDay, 6 * kH, TimeUnit::Days};
    if (h > 10)
        return {10 * kH, kH, TimeUnit::Hours};
    if (min > 60)
        return {kH, 10 * kMin, TimeUnit::Hours};
    if (min > 10)
        return {10 * kMin, kMin, TimeUnit::Minutes};
    if (s > 100)
        return {100 * kS, 10 * kS, TimeUnit::Seconds};
    if (s > 10)
        return {10 * kS, kS, TimeUnit::Seconds};
    if (ms > 1000)
        return {kS, 100 * kMs, TimeUnit::Seconds};
    if (ms > 100)
        return {100 * kMs, 10 * kMs, TimeUnit::Milliseconds};
    if (ms > 10)
        return {10 * kMs, kMs, TimeUnit::Milliseconds};
    if (span > 1000)
        return {kMs, 100, TimeUnit::Milliseconds};
    if (span > 100)
        return {100, 10, TimeUnit::Microseconds};
    if (span > 10)
        return {10, 1, TimeUnit::Microseconds};
    return {1, 1, TimeUnit::Microseconds};
}

std::string TimeLabel(int64_t t, TimeUnit unit)
{
    // The magnitude, so that the minus sign stands in front of the unit's text.
    const uint64_t m = t < 0 ? uint64_t(0) - uint64_t(t) : uint64_t(t);
    std::string text;
    switch (unit) {
    case TimeUnit::Microseconds: text = Format("%lldus", (long long)m); break;
    case TimeUnit::Milliseconds: text = Format("%1.0fms", double(m) / 1000.0); break;
    case TimeUnit::Seconds: text = Format("%llds", (long long)(m / kS)); break;
    case TimeUnit::Minutes: text = Format("%lldmin", (long long)(m / kMin)); break;
    case TimeUnit::Hours: text = Format("%lldh", (long long)(m / kH)); break;
    case TimeUnit::Days: text = Format("%lldday", (long long)(m / kDay)); break;
    }
    return t < 0 ? "-" + text : text;
}

void PaintTimeGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                   const DrawingSettings& settings)
{
    const TimeSteps steps = TimeStepsFor(state.timeScale);
    const PixelRect clip{g.plotLeft, g.plotTop - GraphGeometry::kTimeStripHeight, g.PlotRight(), g.plotBottom};
    painter.SetClip(clip);
    painter.FillRect({clip.left, clip.top, clip.right, g.plotTop}, settings.Of(GraphColour::Graph));
    const Colour colour = settings.Of(GraphColour::TimeAxis);
    const bool every = settings.On(GraphSwitch::TimeAxis);

    // Ticks closer than a pixel could only repeat the same column; step over
    // them in whole minor steps so that a huge span stays a short loop.
    int64_t step = steps.minor;
    const double pixelsPerStep = double(step) * state.timeScale;
    if (pixelsPerStep < 1.0)
        step *= TruncTime(1.0 / pixelsPerStep) + 1;

    int64_t t = state.viewStart - state.viewStart % step;
    int32_t previous = 0;
    bool first = true;
    for (;;) {
        if (t > state.viewEnd)
            break;
        if (t >= state.viewStart) {
            const int32_t x = TruncPixel(double(float(SaturatingSub(t, state.viewStart)) * state.timeScale));
            if (x > g.plotWidth)
                break;
            if (x >= 0) {
                const int32_t gap = first ? x : x - previous;
                first = false;
                previous = x;
                const bool major = t % steps.major == 0;
                if (every || major || gap > kWideGap)
                    painter.Line({g.plotLeft + x, g.plotTop}, {g.plotLeft + x, g.plotBottom}, colour, 1);
                if (major || gap > kWideGap)
                    painter.Text({g.plotLeft + x, g.plotTop - 1}, TextAnchor::CentreBottom, TimeLabel(t, steps.unit),
                                 colour, settings.Of(GraphColour::Graph));
            }
        }
        if (t > std::numeric_limits<int64_t>::max() - step)
            break;
        t += step;
    }
}

ValueSteps ValueStepsFor(ValueGraph graph, int32_t plotHeight, float scale, int32_t fontHeight)
{
    const double h = double(plotHeight) / double(scale);
    ValueSteps s{};
    int32_t candidate = 0;
    int maxMultiple = 5;
    switch (graph) {
    case ValueGraph::Voltage:
        s = h < 5000 ? ValueSteps{100, 500, 0, 80000, true} : ValueSteps{1000, 5000, 0, 80000, true};
        candidate = s.minor;
        maxMultiple = 49;
        break;
    case ValueGraph::Current:
        if (h < 1000)
            s = {10, 50, 0, 6000, false};
        else if (scale < 0.03f)
            s = {500, 500, 0, 6000, true};
        else
            s = {100, 500, 0, 6000, true};
        candidate = s.minor;
        break;
    case ValueGraph::Wattage:
        if (h < 1000)
            s = {10, 50, 0, 240000, false};
        else if (scale < 0.002f)
            s = {5000, 5000, 0, 240000, true};
        else if (scale < 0.03f)
            s = {1000, 5000, 0, 240000, true};
        else
            s = {100, 500, 0, 240000, true};
        candidate = s.minor;
        break;
    }
    if (fontHeight < TruncPixel(double(float(candidate) * scale))) {
        s.labelStep = candidate;
        return s;
    }
    for (int i = 1; i <= maxMultiple; ++i) {
        const int32_t v = s.major * i;
        if (graph == ValueGraph::Voltage && v > 80000)
            break;
        if (TruncPixel(double(float(s.major) * scale * float(i))) > fontHeight) {
            s.labelStep = v;
            break;
        }
    }
    return s;
}

std::string ValueLabel(ValueGraph graph, int32_t v, const ValueSteps& steps)
{
    switch (graph) {
    case ValueGraph::Voltage: return Format("%1.1fV", double(float(v) / 1000.0f));
    case ValueGraph::Current:
        return steps.thousandths ? Format("%1.1fA", double(float(v) / 1000.0f)) : Format("%dmA", v);
    case ValueGraph::Wattage:
        return steps.thousandths ? Format("%.1fW", double(float(v) / 1000.0f)) : Format("%dmW", v);
    }
    return {};
}

namespace {

bool Labelled(int32_t v, const ValueSteps& steps) { return v == 0 || (steps.labelStep != 0 && v % steps.labelStep == 0); }

// A label whose line lies in its graph's area, kept until the lines are drawn.
struct ValueLabelAt {
    int32_t y;
    std::string text;
};

// The labels stand in the margins beside the plot, their baselines on their
// lines. Clipped to the area like the lines, the topmost label would lose
// its upper part at the area's top edge; each label whose line lies in the
// area is drawn whole instead, and labels of lines outside it not at all.
void PaintValueLabels(GraphPainter& painter, const GraphGeometry& g, const std::vector<ValueLabelAt>& labels,
                      int32_t x, TextAnchor how, Colour colour, Colour background)
{
    painter.SetClip(g.PaintRect());
    for (const ValueLabelAt& label : labels)
        painter.Text({x, label.y}, how, label.text, colour, background);
}

bool InArea(int64_t y, int32_t top, int32_t bottom) { return y >= top && y < bottom; }

// Lines across the plot: the zero line 2 pixels wide, the others 1. Lines
// outside the clip are left out, which the clip would hide anyway.
void GridLine(GraphPainter& painter, const GraphGeometry& g, int64_t y, int32_t top, int32_t bottom, bool zero,
              Colour colour)
{
    if (y < top - 2 || y > bottom + 2)
        return;
    painter.Line({g.plotLeft, int32_t(y)}, {g.PlotRight(), int32_t(y)}, colour, zero ? 2 : 1);
}

// Current and wattage: lines and labels on both sides of the zero line.
void PaintSignedGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                     const DrawingSettings& settings, ValueGraph graph)
{
    const bool current = graph == ValueGraph::Current;
    const float scale = current ? state.currScale : state.wattScale;
    const int32_t zero = current ? g.currZeroY : g.wattZeroY;
    const int32_t top = current ? g.currTop : g.wattTop;
    const int32_t bottom = current ? g.currBottom : g.wattBottom;
    const Colour axis = settings.Of(current ? GraphColour::CurrAxis : GraphColour::WattAxis);
    const Colour text = settings.Of(current ? GraphColour::CurrAxis : GraphColour::VBusWatt);
    const bool every = settings.On(current ? GraphSwitch::CurrAxis : GraphSwitch::WattAxis);
    const ValueSteps steps = ValueStepsFor(graph, g.plotHeight, scale, state.fontHeight);
    painter.SetClip({0, top, g.windowWidth, bottom});
    std::vector<ValueLabelAt> labels;
    for (int32_t v = 0; v <= steps.limit; v += steps.minor) {
        // At the largest value zoom a line lies far beyond any pixel: the
        // distances are taken in 64 bits and only near ones are drawn.
        int64_t d = TruncPixel(double(float(v) * scale));
        if (state.invertCurrentAxis)
            d = -d;
        const int64_t above = zero - d, below = zero + d;
        const bool labelled = Labelled(v, steps);
        if (every || labelled) {
            GridLine(painter, g, above, top, bottom, v == 0, axis);
            if (v != 0)
                GridLine(painter, g, below, top, bottom, false, axis);
        }
        if (!labelled)
            continue;
        const std::string label = ValueLabel(graph, v, steps);
        if (InArea(above, top, bottom))
            labels.push_back({int32_t(above), label});
        if (v > 0 && InArea(below, top, bottom))
            labels.push_back({int32_t(below), "-" + label});
    }
    PaintValueLabels(painter, g, labels, current ? g.PlotRight() + 1 : g.plotLeft - 1,
                     current ? TextAnchor::LeftBaseline : TextAnchor::RightBaseline, text,
                     settings.Of(GraphColour::Graph));
}

}  // namespace

void PaintVoltageGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                      const DrawingSettings& settings)
{
    const ValueSteps steps = ValueStepsFor(ValueGraph::Voltage, g.plotHeight, state.voltScale, state.fontHeight);
    painter.SetClip({0, g.voltTop, g.windowWidth, g.voltBottom});
    const Colour axis = settings.Of(GraphColour::VolAxis);
    const bool every = settings.On(GraphSwitch::VolAxis);
    std::vector<ValueLabelAt> labels;
    for (int32_t v = 0; v <= steps.limit; v += steps.minor) {
        const int32_t d = TruncPixel(double(float(v) * state.voltScale));
        if (int64_t(d) + state.voltOffset > g.plotHeight)
            break;
        const int64_t y = int64_t(g.voltZeroY) - d;
        const bool labelled = Labelled(v, steps);
        if (every || labelled)
            GridLine(painter, g, y, g.voltTop, g.voltBottom, v == 0, axis);
        if (labelled && InArea(y, g.voltTop, g.voltBottom))
            labels.push_back({int32_t(y), ValueLabel(ValueGraph::Voltage, v, steps)});
    }
    PaintValueLabels(painter, g, labels, g.plotLeft - 1, TextAnchor::RightBaseline, axis,
                     settings.Of(GraphColour::Graph));
}

void PaintCurrentGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                      const DrawingSettings& settings)
{
    PaintSignedGrid(painter, state, g, settings, ValueGraph::Current);
}

void PaintWattageGrid(GraphPainter& painter, const GraphViewState& state, const GraphGeometry& g,
                      const DrawingSettings& settings)
{
    PaintSignedGrid(painter, state, g, settings, ValueGraph::Wattage);
}

}  // namespace kovaro
