// Export and stitching: CSV lines of a traffic-heavy capture with every packet
// column, and the record-file slice and stitch copies next to a plain copy of
// the same number of bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_scenarios.h"
#include "simulated_record_file.h"
#include "capture/capture_store.h"
#include "export/csv_export.h"
#include "export/kvr_export.h"
#include "export/marker_choice.h"
#include "export/stitch_job.h"

namespace kovaro {
namespace {

constexpr uint64_t kFileBytes = 32u << 20;
constexpr int kStitchParts = 4;


std::filesystem::path BenchPath(const char* name) { return std::filesystem::temp_directory_path() / name; }


struct Capture {
    std::string path;
    std::unique_ptr<CCaptureStore> store = std::make_unique<CCaptureStore>();
    ExportRange whole;
};

const Capture& TrafficCapture()
{
    static const Capture capture = [] {
        Capture c;
        c.path = bench::SimulatedRecordFile("kovaro-bench-export.kvr", bench::kDenseTraffic, 10, kFileBytes);
        if (!c.path.empty() && c.store->Load(c.path)) {
            const CaptureBounds b = *CaptureBoundsOf(*c.store);
            c.whole = {b.start, b.end};
        }
        return c;
    }();
    return capture;
}

void BM_CsvExportAllPacketColumns(benchmark::State& state)
{
    const Capture& capture = TrafficCapture();
    if (capture.store->PacketCount() == 0) {
        state.SkipWithError("no capture");
        return;
    }
    CsvExportOptions options;
    options.items = ExportItems::kPdMessages;
    options.visibleColumnsOnly = false;
    const CsvExportJob job = PrepareCsvExport(*capture.store, capture.whole, options, BenchPath("kovaro-bench.csv"));
    for (auto _ : state) {
        JobControl control;
        if (RunCsvExport(job, control) != JobResult::kSuccess)
            state.SkipWithError("the export failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations() * capture.store->PacketCount()));
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(job.output)));
    state.counters["packet lines"] = double(capture.store->PacketCount());
}

void BM_KvrExportWholeCapture(benchmark::State& state)
{
    const Capture& capture = TrafficCapture();
    const std::optional<ByteSpan> slice = KvrSliceBytes(*capture.store, capture.whole);
    if (!slice) {
        state.SkipWithError("no capture");
        return;
    }
    for (auto _ : state) {
        JobControl control;
        if (WriteKvrExport(capture.path, slice, BenchPath("kovaro-bench-slice.kvr"), control) != JobResult::kSuccess)
            state.SkipWithError("the export failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * slice->Size()));
}

void BM_StitchFourFiles(benchmark::State& state)
{
    const Capture& capture = TrafficCapture();
    if (capture.path.empty()) {
        state.SkipWithError("no capture");
        return;
    }
    const StitchJob job{capture.path,
                        std::vector<std::filesystem::path>(kStitchParts - 1, capture.path),
                        BenchPath("kovaro-bench-stitched.kvr")};
    for (auto _ : state) {
        JobControl control;
        if (RunStitch(job, control) != JobResult::kSuccess)
            state.SkipWithError("the stitch failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kStitchParts * std::filesystem::file_size(capture.path)));
}

// The yardstick: the file system's own copy of the same bytes.
void BM_PlainFileCopy(benchmark::State& state)
{
    const Capture& capture = TrafficCapture();
    if (capture.path.empty()) {
        state.SkipWithError("no capture");
        return;
    }
    const std::filesystem::path target = BenchPath("kovaro-bench-copy.kvr");
    for (auto _ : state)
        std::filesystem::copy_file(capture.path, target, std::filesystem::copy_options::overwrite_existing);
    state.SetBytesProcessed(int64_t(state.iterations() * std::filesystem::file_size(capture.path)));
}

BENCHMARK(BM_CsvExportAllPacketColumns)->Unit(benchmark::kMillisecond);
// Copies wait for the file system, so their rate is taken over the wall clock.
BENCHMARK(BM_KvrExportWholeCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StitchFourFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kovaro
