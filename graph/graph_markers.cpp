/*
 * Decides which marker the mouse is on and draws both, with a read-out at the hot one. The hover
 * test leaves its result in MarkerState, and painting goes by it. Each marker is a display time
 * turned into a column on every use, so it follows zooming and scrolling without an update of its
 * own.
 */
#include "graph/graph_markers.h"

#include <algorithm>

#include "capture/text_format.h"
#include "graph/graph_hit_test.h"
#include "graph/pixel_math.h"
#include "pd/packet_texts.h"

namespace kovaro {

namespace {

constexpr int32_t kHoverReach = 10;
constexpr int32_t kHotPen = 5;
constexpr int32_t kPen = 2;
constexpr int32_t kReadoutTop = 2;
constexpr int32_t kReadoutGap = 4;

bool Hit(const GraphModel& model, int64_t marker, int32_t mouseX)
{
    const GraphGeometry& g = model.Geometry();
    const int32_t offset = PlotOffsetOf(model.State(), marker);
    const int64_t x = int64_t(g.plotLeft) + offset;
    if (mouseX >= x - kHoverReach && mouseX <= x + kHoverReach)
        return true;
    // A marker off the plot is caught at the edge it hides behind.
    if (offset < 0)
        return mouseX >= g.plotLeft && mouseX <= g.plotLeft + kHoverReach;
    // With plotLeft 50 and plotWidth 800, a marker at offset 900 has its own reach at 940 to 960
    // and is also caught from 840 to 850.
    if (offset > g.plotWidth)
        return mouseX >= g.PlotRight() - kHoverReach && mouseX <= g.PlotRight();
    return false;
}

void PaintMarker(GraphPainter& painter, const GraphModel& model, int64_t marker, bool hot, const char* tag,
                 Colour colour)
{
    const GraphGeometry& g = model.Geometry();
    const int32_t offset = PlotOffsetOf(model.State(), marker);
    const bool onScreen = offset >= 0 && offset <= g.plotWidth;
    // A marker off the plot is pinned to the edge on its side. Its line shows there only while it
    // is hot, and the arrows in its tag point to where it lies.
    const int32_t x = onScreen ? g.plotLeft + offset : offset < 0 ? g.plotLeft : g.PlotRight();
    const int32_t pen = hot ? kHotPen : kPen;
    const Colour black = RgbColour(0, 0, 0);
    const auto line = [&] {
        if (onScreen || hot)
            painter.Line({x, g.plotTop}, {x, g.plotBottom}, colour, pen);
    };
    line();
    if (onScreen)
        painter.Text({x, g.plotBottom}, TextAnchor::LeftBottom, tag, black, colour);
    else if (offset < 0)
        painter.Text({x, g.plotBottom}, TextAnchor::LeftBottom, std::string(" <<") + tag, black, colour);
    else
        painter.Text({x, g.plotBottom}, TextAnchor::RightBottom, std::string(tag) + " >>", black, colour);

    if (!hot)
        return;
    // The pointer is not tested, so a model painted with a hot marker must have a store.
    const CCaptureStore& store = *model.Store();
    const CVbusInfo* sample = store.SampleAtTime(marker);
    if (!sample)
        return;
    // The time shown is that of the sample found, not the marker's own.
    const std::vector<ReadoutLine> lines = MarkerReadout(*sample, store.DisplayTime(sample->relTimeUs), tag, colour,
                                                         model.State().currentReversed, model.Settings());
    // The text runs towards the middle of the plot, where a marker near an edge has room for it.
    const bool leftAligned = x < g.plotLeft + g.plotWidth / 2;
    int64_t y = g.plotTop + kReadoutTop;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t lineX = i == 0 ? x : leftAligned ? x + 3 : x - 1;
        painter.Text({lineX, int32_t(std::min<int64_t>(y, kPixelLimit))},
                     leftAligned ? TextAnchor::LeftTop : TextAnchor::RightTop, lines[i].text, black,
                     lines[i].background);
        y += int64_t(model.State().fontHeight) + kReadoutGap;
    }
    // Drawn a second time because the read-out's backgrounds cover part of the first line.
    line();
}

}  // namespace

bool UpdateMarkerHover(MarkerState& markers, const GraphModel& model, int32_t mouseX)
{
    const bool wasO = markers.oHot, wasX = markers.xHot;
    // X is tested first and wins where both are in reach, so at most one marker is hot and a drag
    // moves only that one. X is also painted last, hence on top.
    markers.xHot = Hit(model, markers.at.markerX, mouseX);
    markers.oHot = !markers.xHot && Hit(model, markers.at.markerO, mouseX);
    return wasO != markers.oHot || wasX != markers.xHot;
}

std::vector<ReadoutLine> MarkerReadout(const CVbusInfo& sample, int64_t displayTime, const char* tag,
                                       Colour markerColour, bool currentReversed, const DrawingSettings& settings)
{
    // The spaces at both ends pad the coloured background. PaintMarker sets the first line on the
    // marker itself and the others beside it, so the line with the tag must stay first.
    return {
        {Format(" %s %s ", tag, TimeText(displayTime).c_str()), markerColour},
        {Format(" VBUS Voltage=%s[V] ", VbusVoltageText(sample).c_str()), settings.Of(GraphColour::VBusVol)},
        {Format(" VBUS Current=%s[A] ", VbusCurrentText(sample, currentReversed).c_str()),
         settings.Of(GraphColour::VBusCurr)},
        {Format(" VBUS Wattage=%s[W] ", VbusPowerText(sample, currentReversed).c_str()),
         settings.Of(GraphColour::VBusWatt)},
        {Format(" CC1 Voltage=%s[V] ", CcVoltageText(sample.cc1Mv).c_str()), settings.Of(GraphColour::CC1Vol)},
        {Format(" CC2 Voltage=%s[V] ", CcVoltageText(sample.cc2Mv).c_str()), settings.Of(GraphColour::CC2Vol)},
    };
}

void PaintMarkers(GraphPainter& painter, const GraphModel& model, const MarkerState& markers)
{
    const GraphGeometry& g = model.Geometry();
    painter.SetClip({g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom});
    PaintMarker(painter, model, markers.at.markerO, markers.oHot, " O ", model.Settings().Of(GraphColour::MarkerO));
    PaintMarker(painter, model, markers.at.markerX, markers.xHot, " X ", model.Settings().Of(GraphColour::MarkerX));
}

}  // namespace kovaro
