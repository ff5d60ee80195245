// The graph over a long capture of ten million samples: a full paint zoomed
// out and zoomed to one second, and keeping the envelope current as samples
// arrive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "capture/block.h"
#include "capture/little_endian.h"
#include "graph/graph_model.h"

#ifdef KOVARO_BENCH_GUI
#include "offscreen_app.h"
#include <QImage>

#include "graph/qt/graph_image.h"
#endif

namespace kovaro {
namespace {

constexpr size_t kSamples = 10000000;
constexpr uint32_t kStepUs = 100;

// Sample blocks only, three samples each, of a supply that wanders.
struct LongCapture {
    CCaptureStore store;
    bool loaded = false;

    LongCapture()
    {
        const auto path = std::filesystem::temp_directory_path() / "kovaro-graph-bench.kvr";
        {
            std::ofstream out(path, std::ios::binary);
            std::vector<uint8_t> block(kBlockSize);
            uint32_t seed = 1;
            uint16_t vbus = 5000;
            for (size_t i = 0; i < kSamples; i += kMaxSamplesPerBlock) {
                std::fill(block.begin(), block.end(), 0);
                WriteLe16(block.data(), uint16_t(0x2000 | kMaxSamplesPerBlock));
                for (int k = 0; k < kMaxSamplesPerBlock; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    vbus = uint16_t(std::clamp<int>(vbus + int(seed >> 24) - 128, 0, 21000));
                    uint8_t* r = block.data() + 2 + kSampleRecordSize * size_t(k);
                    WriteLe32(r, uint32_t((i + size_t(k)) * kStepUs));
                    WriteLe16(r + 4, vbus);
                    WriteLe16(r + 6, uint16_t((seed >> 8) % 3000));
                    WriteLe16(r + 8, uint16_t((seed >> 4) % 2000));
                    WriteLe16(r + 12, uint16_t((seed >> 12) % 800));
                }
                out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
            }
        }
        loaded = store.Load(path.string()) && store.SampleCount() >= kSamples;
        std::filesystem::remove(path);
    }
};

LongCapture& TheCapture()
{
    static LongCapture capture;
    return capture;
}

class NullPainter : public GraphPainter {
public:
    void FillRect(const PixelRect&, Colour) override {}
    void SetClip(const PixelRect&) override {}
    void Polyline(std::span<const PixelPoint> points, Colour, int32_t) override { drawn += points.size(); }
    void FrameRect(const PixelRect&, Colour, int32_t) override {}
    void Ellipse(const PixelRect&, Colour, int32_t) override {}
    void Text(PixelPoint, TextAnchor, std::string_view, Colour, Colour) override {}
    size_t drawn = 0;
};

void Setup(GraphModel& model, const CCaptureStore& store, double secondsShown)
{
    model.SetWindowSize(1600, 900);
    model.Layout();
    model.Attach(&store, false);
    if (secondsShown > 0) {
        model.State().timeScale = float(model.Geometry().plotWidth / (secondsShown * 1e6));
        model.CentreOn(model.State().viewCentre);
    }
}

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
