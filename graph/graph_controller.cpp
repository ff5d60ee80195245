/*
 * Turns mouse, wheel, key and menu input into changes of the shared graph model and answers how
 * much must be redrawn. A press records where a gesture starts and what it holds, each move
 * applies the step since the last one, and the release ends it. A right-button gesture ends as a
 * zoom, as a menu or as neither. Kept times are display times, so they have to shift together when
 * the time origin moves.
 */
#include "graph/graph_controller.h"

#include <algorithm>
#include <mutex>

#include "export/marker_choice.h"
#include "graph/graph_context_menu.h"
#include "graph/graph_hit_test.h"
#include "graph/graph_measurement.h"
#include "graph/graph_navigation.h"
#include "graph/pixel_math.h"

namespace kovaro {

namespace {

constexpr int32_t kZoomRectMin = 10;

int32_t ClampPixel(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kPixelLimit, kPixelLimit)); }

// A rectangle's share of the plot height stretches every value graph, its
// vertical centre goes to the plot's centre, and its columns fill the plot.
void ZoomToRect(GraphModel& model, int32_t xa, int32_t ya, int32_t xb, int32_t yb)
{
    GraphViewState& s = model.State();
    const GraphGeometry& g = model.Geometry();
    const int64_t x1 = std::min(xa, xb), x2 = std::max(xa, xb);
    const int64_t y1 = std::min(ya, yb), y2 = std::max(ya, yb);
    // Both sides must exceed the minimum: 10 pixels do nothing, 11 zoom. This also keeps a zero
    // height out of the division below, since a plain right click arrives here with two equal
    // points.
    if (x2 - x1 <= kZoomRectMin || y2 - y1 <= kZoomRectMin)
        return;
    // With a plot 400 high from y 20 and a rectangle from y 120 to 220, k is 4 and m is 150. An
    // offset of 0 then becomes 200 - (400 - 150 - 0) * 4 = -800, which puts the rectangle's middle
    // at half height.
    const float k = float(g.plotHeight) / float(y2 - y1);
    const int64_t m = (y1 + y2) / 2 - g.plotTop;
    const auto stretch = [&](float& scale, int32_t& offset) {
        // The test below is a negated less-than so that NaN is refused as well. Scale and offset
        // change together or not at all, as the offset is worked out for the new scale.
        const float next = scale * k;
        // A scale that would no longer be finite keeps the graph as it is.
        if (!(next < 1e9f))
            return;
        scale = next;
        offset = ClampPixel(g.plotHeight / 2 - int64_t(TruncPixel(double(float(g.plotHeight - m - offset) * k))));
    };
    stretch(s.voltScale, s.voltOffset);
    stretch(s.currScale, s.currOffset);
    stretch(s.wattScale, s.wattOffset);
    // Both ends are measured from viewStart with the old scale, so they must be taken before
    // timeScale changes. At 0.01 pixels per microsecond, columns 100 and 300 give 10000 and 30000,
    // and a plot 800 wide gets the scale 0.04.
    const int64_t a = TruncTime(double(float(x1 - g.plotLeft) / s.timeScale));
    const int64_t b = TruncTime(double(float(x2 - g.plotLeft) / s.timeScale));
    // Below one microsecond across the rectangle the scale stays; the view still centres on it.
    if (b > a)
        s.timeScale = float(g.plotWidth) / float(b - a);
    // Halving before adding avoids an overflow of a + b. The last term gives back what the
    // halvings dropped, so 3 and 5 make 1 + 2 + 1 = 4.
    model.CentreOn(SaturatingAdd(a / 2 + b / 2 + (a % 2 + b % 2) / 2, s.viewStart));
}

}  // namespace

void GraphController::Attach(CKvDoc* doc)
{
    // A null doc is accepted: marker changes then flag nothing, and the marker and origin commands
    // are disabled. The cursor stays as it was.
    doc_ = doc;
    markers_ = {};
    if (const CCaptureStore* store = model_.Store())
        markers_.at = SavedGraphMarkers(*store);
    leftDown_ = zoomRectActive_ = false;
    dragVolt_ = dragCurr_ = dragWatt_ = false;
    contextTimeValid_ = false;
    pointer_ = GraphPointer::Arrow;
}

void GraphController::ShiftTimes(int64_t change)
{
    // Times count from the origin, so they drop when it moves forward: with a change of 1000, 5000
    // becomes 4000 and still means the same instant. The context time is included so that a menu
    // already open acts on the clicked moment.
    model_.ShiftTimes(change);
    for (int64_t* t : {&markers_.at.markerO, &markers_.at.markerX, &cursor_.cursorTime, &contextTime_})
        *t = SaturatingSub(*t, change);
}

void GraphController::SetMarkers(const GraphMarkers& at)
{
    markers_.at = at;
    MarkersChanged();
}

void GraphController::MarkersChanged()
{
    if (!doc_)
        return;
    doc_->markersChanged = true;
    doc_->modified = true;
}

GraphRepaint GraphController::LeftPress(int32_t x, int32_t y)
{
    model_.Layout();  // the areas as the last change left them
    leftDown_ = true;
    dragX_ = x;
    dragY_ = y;
    const GraphGeometry& g = model_.Geometry();
    const GraphViewState& s = model_.State();
    dragVolt_ = dragCurr_ = dragWatt_ = false;
    if (InPlotColumns(g, x)) {
        const auto grab = [&](ValueGraph graph) { return GraphShown(s, graph) && AreaContains(g, graph, y); };
        dragVolt_ = grab(ValueGraph::Voltage);
        dragCurr_ = grab(ValueGraph::Current);
        dragWatt_ = grab(ValueGraph::Wattage);
    }
    // A press that hits no shown graph moves all three together, hidden ones included.
    if (!dragVolt_ && !dragCurr_ && !dragWatt_)
        dragVolt_ = dragCurr_ = dragWatt_ = true;
    pointer_ = markers_.AnyHot() ? GraphPointer::SizeHorizontal : GraphPointer::SizeAll;
    return GraphRepaint::None;
}

GraphRepaint GraphController::MouseMove(int32_t x, int32_t y)
{
    cursor_.Move(model_, x, y);
    GraphRepaint repaint = cursor_.enabled ? GraphRepaint::Overlay : GraphRepaint::None;
    // The zoom rectangle goes first: while it is open, the mouse neither tests markers nor drags.
    // Having left the start point is remembered even if the mouse returns to it.
    if (zoomRectActive_) {
        rightMoved_ = rightMoved_ || x != zoomRectX_ || y != zoomRectY_;
        zoomToX_ = x;
        zoomToY_ = y;
        return GraphRepaint::Overlay;
    }
    if (!leftDown_) {
        // The hover test must stay on the left of the ||, or it would be skipped whenever the
        // mouse is over the plot.
        if (UpdateMarkerHover(markers_, model_, x) || !cursor_.mouseOutside)
            repaint = repaint | GraphRepaint::Overlay;
        return repaint;
    }
    // Hover is not tested again while the left button is down, so a fast drag does not lose its
    // marker.
    if (markers_.AnyHot()) {
        int64_t& marker = markers_.oHot ? markers_.at.markerO : markers_.at.markerX;
        marker = TimeAtX(model_.State(), model_.Geometry(), x);
        MarkersChanged();
        repaint = GraphRepaint::Overlay;
    } else {
        GraphViewState& s = model_.State();
        if (x != dragX_) {
            // The picture follows the hand, so the centre moves the opposite way: 50 pixels to the
            // right at 0.01 pixels per microsecond make it 5000 microseconds earlier.
            model_.CentreOn(SaturatingSub(s.viewCentre, TruncTime(double(float(int64_t(x) - dragX_) / s.timeScale))));
            repaint = GraphRepaint::All;
        }
        if (y != dragY_) {
            // Screen y grows downwards while the offsets grow upwards, hence old minus new.
            const int64_t by = int64_t(dragY_) - y;
            for (auto [flag, offset] : {std::pair{dragVolt_, &s.voltOffset}, std::pair{dragCurr_, &s.currOffset},
                                        std::pair{dragWatt_, &s.wattOffset}})
                if (flag)
                    *offset = ClampPixel(*offset + by);
            repaint = GraphRepaint::All;
        }
    }
    dragX_ = x;
    dragY_ = y;
    return repaint;
}

GraphRepaint GraphController::LeftRelease()
{
    leftDown_ = false;
    dragVolt_ = dragCurr_ = dragWatt_ = false;
    pointer_ = GraphPointer::Arrow;
    return GraphRepaint::None;
}

GraphRepaint GraphController::RightPress(int32_t x, int32_t y)
{
    const GraphGeometry& g = model_.Geometry();
    // TimeAtX gives a time for points beyond the plot as well, so the flag tells whether this one
    // may be used.
    contextTime_ = TimeAtX(model_.State(), g, x);
    contextTimeValid_ = InPlot(g, x, y);
    zoomRectActive_ = true;
    rightMoved_ = false;
    zoomRectX_ = zoomToX_ = x;
    zoomRectY_ = zoomToY_ = y;
    pointer_ = GraphPointer::Cross;
    return GraphRepaint::Overlay;
}

GraphController::RightReleaseResult GraphController::RightRelease(int32_t x, int32_t y)
{
    RightReleaseResult result;
    if (!zoomRectActive_)
        return result;
    rightMoved_ = rightMoved_ || x != zoomRectX_ || y != zoomRectY_;
    zoomToX_ = x;
    zoomToY_ = y;
    const GraphViewState before = model_.State();
    ZoomToRect(model_, zoomRectX_, zoomRectY_, zoomToX_, zoomToY_);
    result.repaint = before.timeScale != model_.State().timeScale || before.viewCentre != model_.State().viewCentre ||
                             before.voltScale != model_.State().voltScale
                         ? GraphRepaint::All
                         : GraphRepaint::Overlay;
    zoomRectActive_ = false;
    pointer_ = GraphPointer::Arrow;
    // Any movement rules out the menu, even one too small to zoom: a 5 pixel drag does neither.
    result.showMenu = !rightMoved_;
    return result;
}

GraphRepaint GraphController::MiddlePress()
{
    FitAll(model_);
    return GraphRepaint::All;
}

GraphRepaint GraphController::Wheel(bool forward)
{
    if (zoomRectActive_) {
        // A wheel turned with the right button held zooms; the release then
        // opens no menu, as the press was not a plain click.
        rightMoved_ = true;
        return TimeZoom(model_, forward) ? GraphRepaint::All : GraphRepaint::None;
    }
    return (forward ? ScrollRight(model_) : ScrollLeft(model_)) ? GraphRepaint::All : GraphRepaint::None;
}

GraphRepaint GraphController::Key(GraphKey key)
{
    switch (key) {
    case GraphKey::Left: return Button(kBtnScrollLeft);
    case GraphKey::Right: return Button(kBtnScrollRight);
    // The overloaded | runs both commands and keeps the larger repaint.
    case GraphKey::Up: return Button(kBtnVoltUp) | Button(kBtnCurrUp);
    case GraphKey::Down: return Button(kBtnVoltDown) | Button(kBtnCurrDown);
    case GraphKey::PageUp: return Button(kBtnTimeZoomIn);
    case GraphKey::PageDown: return Button(kBtnTimeZoomOut);
    case GraphKey::Home: return MiddlePress();
    }
    return GraphRepaint::None;
}

std::optional<int32_t> GraphController::DoubleClick(int32_t x, GraphRepaint& repaint)
{
    repaint = GraphRepaint::None;
    const GraphGeometry& g = model_.Geometry();
    if (!InPlotColumns(g, x))
        return std::nullopt;
    const GraphViewState& s = model_.State();
    // Taken before the view moves, as the same column means another time after CentreOn.
    const int64_t t = TimeAtX(s, g, x);
    model_.CentreOn(t);
    repaint = GraphRepaint::All;
    const CCaptureStore* store = model_.Store();
    if (!store || t < s.dataFirst || t > s.dataLast)
        return std::nullopt;
    std::lock_guard guard(store->Lock());
    size_t index = 0;
    const CCCPacket* earlier = store->PacketAtTime(t, &index);
    if (!earlier)
        return std::nullopt;
    const CCCPacket* chosen = earlier;
    // The earlier packet wins a tie. With t at 1000 and neighbours at 900 and 1050 the distances
    // are 100 and 50, so the later one is taken. Unsigned subtraction holds distances too large
    // for int64_t.
    if (const CCCPacket* later = store->PacketAt(index + 1)) {
        const uint64_t toEarlier = uint64_t(t) - uint64_t(store->DisplayTime(earlier->relTimeUs));
        const uint64_t toLater = uint64_t(store->DisplayTime(later->relTimeUs)) - uint64_t(t);
        if (toLater < toEarlier)
            chosen = later;
    }
    return chosen->index;
}

GraphRepaint GraphController::Button(int command)
{
    return RunButtonCommand(model_, command) ? GraphRepaint::All : GraphRepaint::None;
}

std::optional<int64_t> GraphController::TimeOf(CommandTime source) const
{
    // Empty when the last right click missed the plot or the cursor is off, which disables the
    // commands that need a time.
    if (source == CommandTime::ContextPoint)
        return contextTimeValid_ ? std::optional(contextTime_) : std::nullopt;
    return cursor_.enabled ? std::optional(cursor_.cursorTime) : std::nullopt;
}

bool GraphController::CommandEnabled(int command, CommandTime source) const
{
    // RunCommand relies on this check: it uses TimeOf and doc_ without testing them, so a command
    // that needs either must be refused here when it is missing.
    switch (command) {
    case kCmdGraphSetMarkerO:
    case kCmdGraphSetMarkerX:
    case kCmdGraphOriginCurrentPosition: return doc_ && TimeOf(source).has_value();
    case kCmdGraphOriginAbsolute: return doc_ != nullptr;
    case kCmdGraphEnableVoltage:
    case kCmdGraphEnableCurrent:
    case kCmdGraphEnableWattage:
    case kCmdGraphFitAll:
    case kCmdGraphEnableCursor: return true;
    default: return false;
    }
}

bool GraphController::CommandChecked(int command) const
{
    const GraphViewState& s = model_.State();
    switch (command) {
    case kCmdGraphEnableVoltage: return s.showVoltGraph;
    case kCmdGraphEnableCurrent: return s.showCurrGraph;
    case kCmdGraphEnableWattage: return s.showWattGraph;
    case kCmdGraphEnableCursor: return cursor_.enabled;
    default: return false;
    }
}

GraphController::CommandResult GraphController::RunCommand(int command, CommandTime source)
{
    CommandResult result;
    if (!CommandEnabled(command, source))
        return result;
    result.ran = true;
    GraphViewState& s = model_.State();
    const auto toggleGraph = [&](bool& graph) {
        graph = !graph;
        FitValueGraphs(model_);
        result.repaint = GraphRepaint::All;
    };
    switch (command) {
    case kCmdGraphSetMarkerO:
    case kCmdGraphSetMarkerX:
        (command == kCmdGraphSetMarkerO ? markers_.at.markerO : markers_.at.markerX) = *TimeOf(source);
        MarkersChanged();
        result.repaint = GraphRepaint::Overlay;
        break;
    case kCmdGraphOriginAbsolute:
    case kCmdGraphOriginCurrentPosition: {
        const bool absolute = command == kCmdGraphOriginAbsolute;
        // Copied before the origin moves, because the shift also changes the context and cursor
        // times.
        const int64_t value = absolute ? 0 : *TimeOf(source);
        // The store tells its listeners, the graph among them, to shift their times.
        doc_->Store().SetTimeOrigin(value, !absolute);
        // The marker times have shifted with the origin, so the document counts as changed.
        MarkersChanged();
        result.originChanged = true;
        result.repaint = GraphRepaint::All;
        break;
    }
    case kCmdGraphEnableVoltage: toggleGraph(s.showVoltGraph); break;
    case kCmdGraphEnableCurrent: toggleGraph(s.showCurrGraph); break;
    case kCmdGraphEnableWattage: toggleGraph(s.showWattGraph); break;
    case kCmdGraphFitAll:
        FitValueGraphs(model_);
        result.repaint = GraphRepaint::All;
        break;
    case kCmdGraphEnableCursor:
        cursor_.enabled = !cursor_.enabled;
        result.repaint = GraphRepaint::Overlay;
        break;
    default: result.ran = false; break;
    }
    return result;
}

void GraphController::PaintOverlay(GraphPainter& painter)
{
    const CCaptureStore* store = model_.Store();
    if (!store)
        return;
    // One lock covers layout and drawing, as the read-outs and the band look up samples and
    // packets in the store.
    std::lock_guard guard(store->Lock());
    model_.Layout();
    PaintMarkers(painter, model_, markers_);
    if (zoomRectActive_) {
        const GraphGeometry& g = model_.Geometry();
        painter.SetClip({g.plotLeft, g.plotTop, g.PlotRight(), g.plotBottom});
        painter.FrameRect({std::min(zoomRectX_, zoomToX_), std::min(zoomRectY_, zoomToY_), std::max(zoomRectX_, zoomToX_),
                           std::max(zoomRectY_, zoomToY_)},
                          model_.Settings().Of(GraphColour::Cursor), 1);
    } else if (cursor_.enabled) {
        cursor_.RefreshTexts(model_);
        PaintCursor(painter, model_, cursor_, markers_.AnyHot());
    }
    PaintMeasurementBand(painter, model_, markers_.at);
}

}  // namespace kovaro
