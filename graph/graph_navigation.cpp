/*
 * Translates user commands into changes of the model's view state. Moves and value zooms edit
 * offsets and scales directly, while scrolling and time zoom go through CentreOn so that the
 * window's ends follow. Nothing is painted or laid out here; the geometry read is that of the last
 * layout, and the changes show at the next paint. Offsets and scales are kept within limits, so
 * repeated commands cannot overflow them.
 */
#include "graph/graph_navigation.h"

#include <algorithm>

#include "graph/pixel_math.h"

namespace kovaro {

namespace {

constexpr double kValueZoom = 1.2;
// Beyond these a value scale gives offsets and heights that no longer fit
// the pixel range; zooming stops there instead of running into infinity.
constexpr float kValueScaleMin = 1e-9f;
constexpr float kValueScaleMax = 1e9f;

int32_t ClampPixel(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kPixelLimit, kPixelLimit)); }

// The sum is formed in 64 bits and then clamped, so repeated moves stop at the pixel limit instead
// of wrapping.
void MoveOffset(int32_t& offset, int64_t by) { offset = ClampPixel(int64_t(offset) + by); }

// An eighth of the plot width converted to time at the current scale: 800 pixels at 0.5 pixels per
// unit give a step of 200. Zooming in therefore shortens the step.
int64_t ScrollStep(const GraphModel& model)
{
    return TruncTime(double(float(model.Geometry().plotWidth / 8) / model.State().timeScale));
}

// Member pointers let one routine serve all six curve buttons. The entry is found by its command,
// so the table's order does not matter.
struct CurveSwitch {
    int command;
    bool GraphViewState::*graph;
    bool GraphViewState::*curve;
    // The other two curve switches of the same graph.
    bool GraphViewState::*other1;
    bool GraphViewState::*other2;
};

constexpr CurveSwitch kCurveSwitches[] = {
    {kBtnVbusVolt, &GraphViewState::showVoltGraph, &GraphViewState::showVbusVolt, &GraphViewState::showCc1Volt,
     &GraphViewState::showCc2Volt},
    {kBtnCc1Volt, &GraphViewState::showVoltGraph, &GraphViewState::showCc1Volt, &GraphViewState::showVbusVolt,
     &GraphViewState::showCc2Volt},
    {kBtnCc2Volt, &GraphViewState::showVoltGraph, &GraphViewState::showCc2Volt, &GraphViewState::showVbusVolt,
     &GraphViewState::showCc1Volt},
    {kBtnVbusCurr, &GraphViewState::showCurrGraph, &GraphViewState::showVbusCurr, &GraphViewState::showCc1Curr,
     &GraphViewState::showCc2Curr},
    {kBtnCc1Curr, &GraphViewState::showCurrGraph, &GraphViewState::showCc1Curr, &GraphViewState::showVbusCurr,
     &GraphViewState::showCc2Curr},
    {kBtnCc2Curr, &GraphViewState::showCurrGraph, &GraphViewState::showCc2Curr, &GraphViewState::showVbusCurr,
     &GraphViewState::showCc1Curr},
};

void SwitchCurve(GraphViewState& s, const CurveSwitch& c)
{
    // With the graph on, only this curve flips. Switching off the last curve leaves the graph
    // itself on.
    if (s.*c.graph) {
        s.*c.curve = !(s.*c.curve);
        return;
    }
    // A graph that was off comes back showing just this curve.
    s.*c.graph = true;
    s.*c.curve = true;
    s.*c.other1 = false;
    s.*c.other2 = false;
}

}  // namespace

// The test looks at the centre, not the window's edge, so the last step may carry the centre past
// the data's start. With data from 0, a centre of 100 and a step of 200 it lands on -100, and the
// next call is refused.
bool ScrollLeft(GraphModel& model)
{
    const GraphViewState& s = model.State();
    if (s.viewCentre <= s.dataFirst)
        return false;
    model.CentreOn(SaturatingSub(s.viewCentre, ScrollStep(model)));
    return true;
}

bool ScrollRight(GraphModel& model)
{
    const GraphViewState& s = model.State();
    if (s.viewCentre >= s.dataLast)
        return false;
    model.CentreOn(SaturatingAdd(s.viewCentre, ScrollStep(model)));
    return true;
}

bool TimeZoom(GraphModel& model, bool in)
{
    GraphViewState& s = model.State();
    const float candidate = in ? s.timeScale * 120.0f / 100.0f : s.timeScale * 83.333336f / 100.0f;
    const float scale = candidate < GraphViewState::kTimeScaleMin ? GraphViewState::kTimeScaleMin
                                                                  : std::min(candidate, GraphViewState::kTimeScaleMax);
    // At a limit the clamped scale equals the old one, and false reports that nothing changed.
    if (scale == s.timeScale)
        return false;
    s.timeScale = scale;
    // The window's ends depend on the scale and must be computed again about the same centre.
    model.CentreOn(s.viewCentre);
    return true;
}

bool ValueZoom(const GraphGeometry& g, float& scale, int32_t& offset, bool in)
{
    const float next = float(in ? double(scale) * kValueZoom : double(scale) / kValueZoom);
    // The negated range test also refuses NaN. A refusal leaves both scale and offset untouched.
    if (!(next >= kValueScaleMin && next <= kValueScaleMax))
        return false;
    scale = next;
    const float factor = in ? 0.20000005f : -0.16666669f;
    // Moves the zero line so that the value at mid-height stays there. With a plot height of 400
    // and an offset of 100, the centre lies 100 above zero; zooming in makes that 120, so the
    // offset drops by 20 to 80.
    MoveOffset(offset, -int64_t(TruncPixel(double(float(int64_t(g.plotHeight / 2) - offset) * factor))));
    return true;
}

void FitValueGraphs(GraphModel& model)
{
    model.FitVoltage();
    model.FitCurrent();
    model.FitWattage();
}

void FitAll(GraphModel& model)
{
    model.FitTime();
    FitValueGraphs(model);
}

// True means the id was known, not that the view changed: a scroll refused at the data's end still
// returns true.
bool RunButtonCommand(GraphModel& model, int command)
{
    GraphViewState& s = model.State();
    const GraphGeometry& g = model.Geometry();
    // A fortieth of the plot height; under 40 pixels this is 0 and the move commands have no
    // effect.
    const int32_t step = g.plotHeight / 40;
    // Current and wattage share their move and zoom buttons. A hidden one is skipped and keeps its
    // place.
    const auto moveCurrentLike = [&](int64_t by) {
        if (s.showCurrGraph)
            MoveOffset(s.currOffset, by);
        if (s.showWattGraph)
            MoveOffset(s.wattOffset, by);
    };
    const auto zoomCurrentLike = [&](bool in) {
        if (s.showCurrGraph)
            ValueZoom(g, s.currScale, s.currOffset, in);
        if (s.showWattGraph)
            ValueZoom(g, s.wattScale, s.wattOffset, in);
    };
    // Only the scale changes. The marks' top edge is fixed by the offset, so they grow and shrink
    // at their lower edge.
    const auto zoomPd = [&](bool in) {
        const float next = float(in ? double(s.pdScale) * kValueZoom : double(s.pdScale) / kValueZoom);
        if (next >= kValueScaleMin && next <= kValueScaleMax)
            s.pdScale = next;
    };
    switch (command) {
    case kBtnVoltUp: MoveOffset(s.voltOffset, step); break;
    case kBtnVoltDown: MoveOffset(s.voltOffset, -step); break;
    case kBtnCurrUp: moveCurrentLike(step); break;
    case kBtnCurrDown: moveCurrentLike(-step); break;
    case kBtnScrollLeft: ScrollLeft(model); break;
    case kBtnScrollRight: ScrollRight(model); break;
    case kBtnTimeZoomIn: TimeZoom(model, true); break;
    case kBtnTimeZoomOut: TimeZoom(model, false); break;
    case kBtnCurrZoomIn: zoomCurrentLike(true); break;
    case kBtnCurrZoomOut: zoomCurrentLike(false); break;
    case kBtnVoltZoomIn: ValueZoom(g, s.voltScale, s.voltOffset, true); break;
    case kBtnVoltZoomOut: ValueZoom(g, s.voltScale, s.voltOffset, false); break;
    // Showing or hiding a graph does not divide the plot anew; the graphs keep their scales and
    // offsets until the next fit.
    case kBtnVoltGraph: s.showVoltGraph = !s.showVoltGraph; break;
    case kBtnCurrGraph: s.showCurrGraph = !s.showCurrGraph; break;
    case kBtnWattGraph: s.showWattGraph = !s.showWattGraph; break;
    case kBtnVoltFit: model.FitVoltage(); break;
    case kBtnCurrFit:
        model.FitCurrent();
        model.FitWattage();
        break;
    case kBtnTimeFit: model.FitTime(); break;
    // Wattage turns over together with current, since both use this flag. Offsets stay, so the
    // zero lines do not move.
    case kBtnInvert: s.invertCurrentAxis = !s.invertCurrentAxis; break;
    // The PD offset is added to y, which grows downward, so its signs are opposite to those of the
    // value graphs' offsets.
    case kBtnPdUp: MoveOffset(s.pdOffset, -step); break;
    case kBtnPdDown: MoveOffset(s.pdOffset, step); break;
    case kBtnPdZoomIn: zoomPd(true); break;
    case kBtnPdZoomOut: zoomPd(false); break;
    case kBtnPdRow: s.showPdRow = !s.showPdRow; break;
    default: {
        const auto c = std::find_if(std::begin(kCurveSwitches), std::end(kCurveSwitches),
                                    [&](const CurveSwitch& sw) { return sw.command == command; });
        if (c == std::end(kCurveSwitches))
            return false;
        SwitchCurve(s, *c);
        break;
    }
    }
    return true;
}

}  // namespace kovaro
