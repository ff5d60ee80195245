#pragma once
// The graph as an instrument: markers O and X, the cursor, the mouse, the
// wheel and the keys, the buttons and the context menu, on top of the
// graph model. The widget forwards its input here and repaints as told: the
// whole picture, or only what is drawn over it (markers, cursor, zoom
// rectangle and measurement band), which leaves the curves alone.
#include <cstdint>
#include <optional>

#include "capture/kv_doc.h"
#include "graph/graph_cursor.h"
#include "graph/graph_markers.h"
#include "graph/graph_model.h"

namespace kovaro {

enum class GraphRepaint : uint8_t { None, Overlay, All };
enum class GraphPointer : uint8_t { Arrow, SizeHorizontal, SizeAll, Cross };
enum class GraphKey : uint8_t { Left, Right, Up, Down, PageUp, PageDown, Home };
// Where the marker and origin commands take their time: the point of the
// right click (the graph's own menu) or the cursor (the frame's routing).
enum class CommandTime : uint8_t { ContextPoint, Cursor };

inline GraphRepaint operator|(GraphRepaint a, GraphRepaint b) { return a > b ? a : b; }

class GraphController {
public:
    explicit GraphController(GraphModel& model) : model_(model) {}

    // After the model was attached: the markers of the capture, the mouse at rest.
    void Attach(CKvDoc* doc);
    // The store's time origin moved by `change`: every kept time moves with it.
    void ShiftTimes(int64_t change);

    const MarkerState& Markers() const { return markers_; }
    void SetMarkers(const GraphMarkers& at);
    const GraphCursor& Cursor() const { return cursor_; }
    GraphPointer Pointer() const { return pointer_; }
    bool ZoomRectActive() const { return zoomRectActive_; }
    bool LeftDown() const { return leftDown_; }
    int64_t ContextTime() const { return contextTime_; }
    bool ContextTimeValid() const { return contextTimeValid_; }

    GraphRepaint LeftPress(int32_t x, int32_t y);
    GraphRepaint MouseMove(int32_t x, int32_t y);
    GraphRepaint LeftRelease();
    GraphRepaint RightPress(int32_t x, int32_t y);
    struct RightReleaseResult {
        GraphRepaint repaint = GraphRepaint::None;
        bool showMenu = false;
    };
    RightReleaseResult RightRelease(int32_t x, int32_t y);
    GraphRepaint MiddlePress();
    GraphRepaint Wheel(bool forward);
    GraphRepaint Key(GraphKey key);
    // Centres on the clicked time; the packet index of the nearest message, if any.
    std::optional<int32_t> DoubleClick(int32_t x, GraphRepaint& repaint);
    GraphRepaint Button(int command);

    bool CommandEnabled(int command, CommandTime source = CommandTime::ContextPoint) const;
    bool CommandChecked(int command) const;
    struct CommandResult {
        GraphRepaint repaint = GraphRepaint::None;
        bool originChanged = false;
        bool ran = false;
    };
    CommandResult RunCommand(int command, CommandTime source = CommandTime::ContextPoint);

    // Markers, then the zoom rectangle or the cursor, then the measurement band.
    void PaintOverlay(GraphPainter& painter);

private:
    std::optional<int64_t> TimeOf(CommandTime source) const;
    void MarkersChanged();

    GraphModel& model_;
    CKvDoc* doc_ = nullptr;
    MarkerState markers_;
    GraphCursor cursor_;
    GraphPointer pointer_ = GraphPointer::Arrow;
    bool leftDown_ = false;
    int32_t dragX_ = 0, dragY_ = 0;
    bool dragVolt_ = false, dragCurr_ = false, dragWatt_ = false;
    bool zoomRectActive_ = false;
    bool rightMoved_ = false;
    int32_t zoomRectX_ = 0, zoomRectY_ = 0;
    int32_t zoomToX_ = 0, zoomToY_ = 0;
    int64_t contextTime_ = 0;
    bool contextTimeValid_ = false;
};

}  // namespace kovaro
