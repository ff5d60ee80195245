/*
 * Keeps the crosshair's position and time and turns its height into values. A move stores the
 * position, and the texts are rebuilt from it before painting and after the layout, since a zoom
 * can change them while the mouse stands still. An empty text is not drawn.
 */
#include "graph/graph_cursor.h"

#include "capture/text_format.h"
#include "graph/graph_hit_test.h"
#include "pd/packet_texts.h"

namespace kovaro {

namespace {

constexpr int32_t kTextInset = 5;

// The value at height y of a graph with zero line `zero` and `scale` pixels per unit, in thousands.
double ValueAt(int32_t zero, int32_t y, float scale, bool inverted)
{
    // With the zero line at 300, y 100 and 0.02 pixels per unit, 200 / 0.02 / 1000 gives 10; an
    // inverted axis makes it -10.
    const float pixels = float(inverted ? int64_t(y) - zero : int64_t(zero) - y);
    return double(pixels / scale / 1000.0f);
}

}  // namespace

void GraphCursor::Move(const GraphModel& model, int32_t x, int32_t y)
{
    mouseX = x;
    mouseY = y;
    const GraphGeometry& g = model.Geometry();
    // Outside the plot the last time taken inside it is kept, so commands that use the cursor's
    // time still have one.
    mouseOutside = !InPlot(g, x, y);
    if (!mouseOutside)
        cursorTime = TimeAtX(model.State(), g, x);
}

void GraphCursor::RefreshTexts(const GraphModel& model)
{
    timeText.clear();
    voltText.clear();
    currText.clear();
    wattText.clear();
    if (mouseOutside)
        return;
    const GraphViewState& s = model.State();
    const GraphGeometry& g = model.Geometry();
    timeText = TimeText(cursorTime);
    // mouseOutside dates from the last move, while the layout may have changed since, so the
    // column is tested again.
    if (!InPlotColumns(g, mouseX))
        return;
    const auto over = [&](ValueGraph graph) { return GraphShown(s, graph) && AreaContains(g, graph, mouseY); };
    if (over(ValueGraph::Voltage))
        voltText = Format("V=%2.2f[V]", ValueAt(g.voltZeroY, mouseY, s.voltScale, false));
    if (over(ValueGraph::Current))
        currText = Format("I=%1.3f[A]", ValueAt(g.currZeroY, mouseY, s.currScale, s.invertCurrentAxis));
    // Power turns over with the current axis, while voltage does not.
    if (over(ValueGraph::Wattage))
        wattText = Format("P=%.3f[W]", ValueAt(g.wattZeroY, mouseY, s.wattScale, s.invertCurrentAxis));
}

void PaintCursor(GraphPainter& painter, const GraphModel& model, const GraphCursor& cursor, bool markerHot)
{
    if (!cursor.enabled || cursor.mouseOutside)
        return;
    const GraphGeometry& g = model.Geometry();
    const DrawingSettings& settings = model.Settings();
    const Colour colour = settings.Of(GraphColour::Cursor);
    painter.SetClip({g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom});
    painter.Line({g.plotLeft, cursor.mouseY}, {g.PlotRight(), cursor.mouseY}, colour, 1);
    painter.Line({cursor.mouseX, g.plotTop}, {cursor.mouseX, g.plotBottom}, colour, 1);
    const auto text = [&](const std::string& t, PixelPoint at, TextAnchor how, GraphColour textColour) {
        if (!t.empty())
            painter.Text(at, how, t, settings.Of(textColour), colour);
    };
    if (!markerHot)
        text(cursor.timeText, {cursor.mouseX, g.plotTop + kTextInset}, TextAnchor::CentreTop, GraphColour::TimeAxis);
    // On the left, voltage stands above the horizontal line and power below it, so the two do not
    // cover each other.
    text(cursor.voltText, {g.plotLeft + kTextInset, cursor.mouseY}, TextAnchor::LeftBottom, GraphColour::VBusVol);
    text(cursor.currText, {g.PlotRight() - kTextInset, cursor.mouseY}, TextAnchor::RightBottom, GraphColour::VBusCurr);
    text(cursor.wattText, {g.plotLeft + kTextInset, cursor.mouseY}, TextAnchor::LeftTop, GraphColour::VBusWatt);
}

}  // namespace kovaro
