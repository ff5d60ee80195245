#pragma once
// The graph without its widget: view state, layout, data ranges, fitting,
// following a live capture, and painting through GraphPainter. The Qt view
// and the command-line plot both drive this model.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "graph/drawing_settings.h"
#include "graph/graph_painter.h"
#include "graph/graph_view_state.h"
#include "graph/sample_envelope.h"

namespace kovaro {

// How the curves find the pixels of each column: by visiting every sample,
// or through the envelope (the same pixels, one query per column).
enum class CurveMethod : uint8_t { Walk, Envelope };

class GraphModel {
public:
    GraphViewState& State() { return state_; }
    const GraphViewState& State() const { return state_; }
    const GraphGeometry& Geometry() const { return geometry_; }
    DrawingSettings& Settings() { return settings_; }
    const DrawingSettings& Settings() const { return settings_; }
    void SetCurveMethod(CurveMethod method) { curveMethod_ = method; }
    const SampleEnvelope& Envelope() const { return envelope_; }

    // The widget's size in pixels; the layout pass runs on the next paint.
    void SetWindowSize(int32_t width, int32_t height);
    // Font height as the font describes it (its absolute value is used).
    void SetFontHeight(int32_t height);
    void Layout();

    void Attach(const CCaptureStore* store, bool currentReversed);
    // The user chose the other positive current direction: currents and
    // powers change sign and their graphs are fitted again as an attach
    // would fit them; the time window and the markers stay where they are.
    void SetCurrentReversed(bool currentReversed);
    const CCaptureStore* Store() const { return store_; }
    // The document changed: data ranges again.
    void OnUpdate();
    // True when anything changed that needs a repaint.
    bool FollowLive(int64_t newest);
    void CentreOn(int64_t t);
    void FitTime();
    void FitVoltage();
    void FitCurrent();
    void FitWattage();
    // The store's time origin moved by `change`: every kept time moves with it.
    void ShiftTimes(int64_t change);

    // Paints everything of the paint rectangle; nothing without a store.
    void Paint(GraphPainter& painter, const CCCPacket* selected);

    // Pixel column of a display time.
    int32_t XOf(int64_t t) const;

private:
    struct Share {
        int32_t a = 0;
        int32_t voltBase = 0, currBase = 0, wattBase = 0;
    };
    Share Shares() const;
    void DataRanges();
    // The data ranges, and the current axis turned over for a mostly negative current.
    void ValueRanges();
    void FitCurrentLike(int32_t lo, int32_t hi, float& scale, int32_t& offset, int32_t base, int32_t a);

    void PaintAreas(GraphPainter& painter) const;
    void PaintVrdBands(GraphPainter& painter) const;
    void PaintPdMarks(GraphPainter& painter, const CCCPacket* selected) const;
    void PaintCurves(GraphPainter& painter);

    GraphViewState state_;
    GraphGeometry geometry_;
    DrawingSettings settings_;
    const CCaptureStore* store_ = nullptr;
    int32_t windowW_ = 640, windowH_ = 480;
    int32_t laidOutW_ = -1, laidOutH_ = -1;
    int32_t lastBottomMargin_ = -1;
    CurveMethod curveMethod_ = CurveMethod::Envelope;
    SampleEnvelope envelope_;
    // The first samples of the VBUS power peaks, kept until the peaks or the samples change.
    std::array<int64_t, 7> peakKey_{-1, -1, -1, -1, -1, -1, -1};
    std::array<std::optional<size_t>, 2> peaks_;
};

}  // namespace kovaro
