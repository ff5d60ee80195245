// The message list over a capture of a million packets: building its rows
// (what opening costs beyond decoding), the texts of one screen of rows, and
// a sort. Rows hold a packet reference and an idle time, never texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "simulated_record_file.h"
#include "capture/kv_doc.h"
#include "views/log_list_model.h"
#include "views/message_search.h"

#ifdef KOVARO_BENCH_GUI
#include "offscreen_app.h"
#include <QImage>
#include <QPixmap>

#include "views/qt/kv_log_view.h"
#endif

namespace kovaro {
namespace {

constexpr size_t kPackets = 1000000;
// Short control messages three milliseconds apart, sampled once a second:
// the most packets per megabyte a real conversation makes.
constexpr const char* kShortMessages = R"(0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C
+100us SOP GoodCRC
repeat 3ms
+100us SOP Accept from=src
+100us SOP GoodCRC
+100us SOP PS_RDY from=src
+100us SOP GoodCRC
)";
// About 57000 of those packets take 16 MB.
constexpr uint64_t kFileBytes = 300'000'000;


struct MillionCapture {
    CKvDoc doc;
    bool loaded = false;

    MillionCapture()
    {
        const std::string path = bench::SimulatedRecordFile("kovaro-bench-million.kvr", kShortMessages, 1000, kFileBytes);
        loaded = !path.empty() && doc.OpenDocument(path) && doc.Store().PacketCount() >= kPackets;
        std::filesystem::remove(path);
    }
};

// The shared capture, or null after marking the benchmark skipped.
MillionCapture* TheCapture(benchmark::State& state)
{
    static MillionCapture capture;
    if (capture.loaded)
        return &capture;
    state.SkipWithError("the capture of a million packets could not be made");
    return nullptr;
}

const bool kForward = false;

void BM_BuildRows(benchmark::State& state)
{
    MillionCapture* shared = TheCapture(state);
    if (!shared)
        return;
    MillionCapture& capture = *shared;
    ColumnTable columns = DefaultColumnInfo;
    LogListModel list(capture.doc, columns, kForward);
    for (auto _ : state) {
        list.RebuildList();
        benchmark::DoNotOptimize(list.RowCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * list.RowCount());
    state.counters["rows"] = double(list.RowCount());
    state.counters["bytes_per_row"] = double(list.RowBytes()) / double(list.RowCount());
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);

// One screen: 40 rows of the default columns, wherever the view shows them.
void BM_ScreenOfCells(benchmark::State& state)
{
    MillionCapture* shared = TheCapture(state);
    if (!shared)
        return;
    MillionCapture& capture = *shared;
    ColumnTable columns = DefaultColumnInfo;
    LogListModel list(capture.doc, columns, kForward);
    list.RebuildList();
    int first = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        for (int row = first; row < first + 40; ++row)
            for (int c = 0; c < list.ListColumnCount(); ++c)
                bytes += list.CellText(row, c).size();
        first = (first + 99991) % (list.RowCount() - 40);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * 40);
}
BENCHMARK(BM_ScreenOfCells)->Unit(benchmark::kMicrosecond);

void BM_SortByType(benchmark::State& state)
{
    MillionCapture* shared = TheCapture(state);
    if (!shared)
        return;
    MillionCapture& capture = *shared;
    ColumnTable columns = DefaultColumnInfo;
    LogListModel list(capture.doc, columns, kForward);
    list.RebuildList();
    const int typeColumn = list.ColumnMap()[kColMessageType];
    for (auto _ : state)
        list.SortByListColumn(typeColumn);
    state.SetItemsProcessed(int64_t(state.iterations()) * list.RowCount());
}
BENCHMARK(BM_SortByType)->Unit(benchmark::kMillisecond)->Iterations(2);

// A text that no packet contains, for argument 1 and 2: letters rule most
// columns out at once, digits leave every numeric column to be searched.
const char* AbsentText(int64_t argument) { return argument == 1 ? "no such text" : "98765432"; }
const char* TextLabel(int64_t argument) { return argument == 0 ? "boxes" : argument == 1 ? "text" : "digits"; }

// The display filter's rebuild over a million packets: boxes only (the
// Accepts), or with a text that no packet contains (every column of every
// packet searched), as typing in the filter field costs.
void BM_RebuildFiltered(benchmark::State& state)
{
    MillionCapture* shared = TheCapture(state);
    if (!shared)
        return;
    MillionCapture& capture = *shared;
    ColumnTable columns = DefaultColumnInfo;
    LogListModel list(capture.doc, columns, kForward);
    MessageSearch search(list, kForward);
    for (int t = 0; t < kMessageTypeBoxCount; ++t)
        search.filterCriteria.Set(kBoxFirstType + t, false);
    search.filterCriteria.Set(kBoxFirstType + MessageTypeBoxOf(MessageClass::Control, 3), true);
    search.displayFilterEnabled = true;
    if (state.range(0) != 0)
        search.SetFilterText(AbsentText(state.range(0)));
    for (auto _ : state) {
        list.RebuildList();
        benchmark::DoNotOptimize(list.RowCount());
    }
    state.counters["rows"] = double(list.RowCount());
    state.counters["packets/s"] = benchmark::Counter(double(state.iterations()) * double(list.processedCount()),
                                                     benchmark::Counter::kIsRate);
    state.SetLabel(TextLabel(state.range(0)));
}
BENCHMARK(BM_RebuildFiltered)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Find Next from the first row when no row matches: every row is examined.
void BM_FindNextNoMatch(benchmark::State& state)
{
    MillionCapture* shared = TheCapture(state);
    if (!shared)
        return;
    MillionCapture& capture = *shared;
    ColumnTable columns = DefaultColumnInfo;
    LogListModel list(capture.doc, columns, kForward);
    MessageSearch search(list, kForward);
    list.RebuildList();
    if (state.range(0) != 0) {
        search.findCriteria.enableText = true;
        search.findCriteria.text = AbsentText(state.range(0));
    }
    for (auto _ : state) {
        list.Select(0);
        list.FindStep(true);
        benchmark::DoNotOptimize(list.selectedRow());
    }
    state.counters["rows"] = double(list.RowCount());
    state.SetLabel(TextLabel(state.range(0)));
}
BENCHMARK(BM_FindNextNoMatch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KOVARO_BENCH_GUI
// Opening as the user sees it: the list widget builds its rows and paints its
// first screen.
void BM_FirstPaint(benchmark::State& state)
{
    MillionCapture* shared = TheCapture(state);
    if (!shared)
        return;
    MillionCapture& capture = *shared;
    bench::EnsureOffscreenApp();
    ColumnTable columns = DefaultColumnInfo;
    int rows = 0;
    for (auto _ : state) {
        CKvLogView view(capture.doc, columns, kForward);
        view.resize(1200, 500);
        view.OnUpdate(false, false);
        const QImage image = view.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        rows = view.model()->rowCount();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
}  // namespace kovaro
