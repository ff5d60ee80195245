#pragma once
// The graph benchmarks' capture: ten million samples of a supply that
// wanders, made once per run, and a painter that only counts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "capture/block.h"
#include "capture/capture_store.h"
#include "capture/little_endian.h"
#include "graph/graph_model.h"

namespace kovaro::bench {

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

inline LongCapture& TheCapture()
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

// The model on a 1600 x 900 window over the capture, fitted, or showing
// `secondsShown` seconds about the centre.
inline void Setup(GraphModel& model, const CCaptureStore& store, double secondsShown)
{
    model.SetWindowSize(1600, 900);
    model.Layout();
    model.Attach(&store, false);
    if (secondsShown > 0) {
        model.State().timeScale = float(model.Geometry().plotWidth / (secondsShown * 1e6));
        model.CentreOn(model.State().viewCentre);
    }
}

}  // namespace kovaro::bench
