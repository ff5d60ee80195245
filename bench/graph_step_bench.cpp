// One interaction step on the graph of ten million samples: the model's
// step (scroll, time zoom, drag) and the repaint it causes, and a hover that
// repaints only what lies over the curves.
#include <benchmark/benchmark.h>

#include "graph/graph_context_menu.h"
#include "graph/graph_controller.h"
#include "graph/graph_navigation.h"
#include "long_capture.h"

#ifdef KOVARO_BENCH_GUI
#include "offscreen_app.h"
#include <QImage>
#include <QPainter>

#include "graph/qt/graph_image.h"
#include "graph/qt/qt_graph_painter.h"
#endif

namespace kovaro {
namespace {

using bench::NullPainter;
using bench::Setup;
using bench::TheCapture;

enum Step : int64_t { kScroll, kZoom, kDrag };

const CCaptureStore* CaptureOrSkip(benchmark::State& state)
{
    bench::LongCapture& capture = TheCapture();
    if (!capture.loaded)
        state.SkipWithError("the long capture could not be made");
    return capture.loaded ? &capture.store : nullptr;
}

// Steps back and forth, so that every iteration shows the same stretch.
GraphRepaint DoStep(GraphController& control, GraphModel& model, int64_t step, bool forward)
{
    const GraphGeometry& g = model.Geometry();
    switch (step) {
    case kScroll: return control.Button(forward ? kBtnScrollRight : kBtnScrollLeft);
    case kZoom: return control.Button(forward ? kBtnTimeZoomIn : kBtnTimeZoomOut);
    default: {
        const int32_t y = g.plotTop + g.plotHeight / 2;
        control.LeftPress(g.plotLeft + 400, y);
        const GraphRepaint r = control.MouseMove(g.plotLeft + (forward ? 410 : 390), y + (forward ? 3 : -3));
        control.LeftRelease();
        return r;
    }
    }
}

void BM_GraphStepModel(benchmark::State& state)
{
    const CCaptureStore* store = CaptureOrSkip(state);
    if (!store)
        return;
    GraphModel model;
    Setup(model, *store, double(state.range(1)));
    GraphController control(model);
    NullPainter painter;
    model.Paint(painter, nullptr);
    bool forward = true;
    for (auto _ : state) {
        DoStep(control, model, state.range(0), forward);
        model.Paint(painter, nullptr);
        forward = !forward;
    }
}
BENCHMARK(BM_GraphStepModel)
    ->ArgNames({"step", "seconds"})
    ->ArgsProduct({{kScroll, kZoom, kDrag}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

#ifdef KOVARO_BENCH_GUI
QFont BenchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    return font;
}

// The step as the widget repaints it: the model, the back buffer through
// QPainter, then markers, cursor and band over it.
void BM_GraphStepPaint(benchmark::State& state)
{
    const CCaptureStore* store = CaptureOrSkip(state);
    if (!store)
        return;
    bench::EnsureOffscreenApp();
    GraphModel model;
    Setup(model, *store, double(state.range(1)));
    GraphController control(model);
    control.RunCommand(kCmdGraphEnableCursor);
    QImage image(1600, 900, QImage::Format_RGB32);
    const QFont font = BenchFont();
    PaintGraphImage(model, image, font, nullptr);
    bool forward = true;
    for (auto _ : state) {
        DoStep(control, model, state.range(0), forward);
        PaintGraphImage(model, image, font, nullptr);
        QPainter painter(&image);
        QtGraphPainter overlay(painter, font);
        control.PaintOverlay(overlay);
        forward = !forward;
    }
}
BENCHMARK(BM_GraphStepPaint)
    ->ArgNames({"step", "seconds"})
    ->ArgsProduct({{kScroll, kZoom, kDrag}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A hover with the cursor on: the back buffer copied as it is and the
// overlay drawn over it, as the widget's paint does when the curves stand still.
void BM_GraphHoverPaint(benchmark::State& state)
{
    const CCaptureStore* store = CaptureOrSkip(state);
    if (!store)
        return;
    bench::EnsureOffscreenApp();
    GraphModel model;
    Setup(model, *store, 0);
    GraphController control(model);
    control.RunCommand(kCmdGraphEnableCursor);
    control.SetMarkers({model.State().viewStart + 1000000, model.State().viewEnd - 1000000});
    QImage buffer(1600, 900, QImage::Format_RGB32);
    const QFont font = BenchFont();
    PaintGraphImage(model, buffer, font, nullptr);
    QImage screen(1600, 900, QImage::Format_RGB32);
    const GraphGeometry& g = model.Geometry();
    int32_t x = g.plotLeft;
    for (auto _ : state) {
        x = x + 7 > g.PlotRight() ? g.plotLeft : x + 7;
        control.MouseMove(x, g.plotTop + 100);
        QPainter painter(&screen);
        painter.drawImage(0, 0, buffer);
        QtGraphPainter overlay(painter, font);
        control.PaintOverlay(overlay);
    }
}
BENCHMARK(BM_GraphHoverPaint)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace kovaro
