// The graph over a long capture of ten million samples: a full paint zoomed
// out and zoomed to one second, and keeping the envelope current as samples
// arrive.
#include <benchmark/benchmark.h>

#include "graph/graph_model.h"
#include "long_capture.h"

#ifdef KOVARO_BENCH_GUI
#include "offscreen_app.h"
#include <QImage>

#include "graph/qt/graph_image.h"
#endif

namespace kovaro {
namespace {

using bench::LongCapture;
using bench::NullPainter;
using bench::Setup;
using bench::TheCapture;

// The model's share: the walk of the columns, grids and marks, no pixels.
void BM_GraphModelPaint(benchmark::State& state)
{
    LongCapture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the long capture could not be made");
        return;
    }
    GraphModel model;
    Setup(model, capture.store, double(state.range(0)));
    model.SetCurveMethod(state.range(1) ? CurveMethod::Envelope : CurveMethod::Walk);
    NullPainter painter;
    model.Paint(painter, nullptr);  // the envelope catches up once, as the first paint after open does
    for (auto _ : state)
        model.Paint(painter, nullptr);
    state.counters["points"] = double(painter.drawn) / double(state.iterations() + 1);
}
BENCHMARK(BM_GraphModelPaint)
    ->ArgNames({"seconds", "envelope"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// Appending: the envelope of the whole capture built from nothing.
void BM_EnvelopeAppend(benchmark::State& state)
{
    LongCapture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the long capture could not be made");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        SampleEnvelope envelope;
        envelope.Sync(capture.store);
        bytes = envelope.MemoryBytes();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * capture.store.SampleCount()));
    state.counters["memory%"] = 100.0 * double(bytes) / double(capture.store.SampleCount() * sizeof(CVbusInfo));
}
BENCHMARK(BM_EnvelopeAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KOVARO_BENCH_GUI
// The paint as the widget does it: the model through QPainter into the back buffer.
void BM_GraphImagePaint(benchmark::State& state)
{
    LongCapture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the long capture could not be made");
        return;
    }
    bench::EnsureOffscreenApp();
    GraphModel model;
    Setup(model, capture.store, double(state.range(0)));
    QImage image(1600, 900, QImage::Format_RGB32);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    PaintGraphImage(model, image, font, nullptr);
    for (auto _ : state)
        PaintGraphImage(model, image, font, nullptr);
}
BENCHMARK(BM_GraphImagePaint)->ArgName("seconds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace kovaro
