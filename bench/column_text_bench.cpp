// Column texts of a traffic-heavy capture: every one of the 38 columns per
// packet, as filling or searching a message list of all columns costs. The
// capture is a simulated recording read back through the capture store, so
// the packets carry what a real one does: supply snapshots (and some without),
// capability links, reassembled chunks, a damaged CRC and resets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "simulated_record_file.h"
#include "allocation_counter.h"
#include "capture/capture_store.h"
#include "pd/column_search.h"
#include "pd/column_text.h"

namespace kovaro {
namespace {

constexpr uint64_t kFileBytes = 16u << 20;

// A negotiation, identity and mode discovery, an extended message in two
// chunks and a bad CRC, every message answered, repeated every 40 ms.
constexpr const char* kTraffic = R"(0ms attach
150ms SOP Source_Capabilities from=src 0x2601912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
repeat 40ms
+100us SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+100us SOP Accept from=src
+100us SOP GoodCRC
+100us SOP PS_RDY from=src
+100us SOP GoodCRC
+100us SOP' Vendor_Defined from=src 0xFF00A001
+100us SOP' GoodCRC
+100us SOP' Vendor_Defined from=plug 0xFF00A041 0x18000000 0x00000000 0x00000000 0x00082052
+100us SOP' GoodCRC
+100us SOP Vendor_Defined from=src 0xFF00A001
+100us SOP GoodCRC
+100us SOP Vendor_Defined from=snk 0xFF00A041 0x6C0005AC 0x00000000 0x12340000 0x00000045
+100us SOP GoodCRC
+100us SOP Vendor_Defined from=src 0xFF01A003
+100us SOP GoodCRC
+100us SOP Get_Source_Cap_Extended from=snk
+100us SOP GoodCRC
+100us SOP Source_Capabilities_Extended from=src chunk=0 data=AC053412000000000000000000000000000000000000002D8C00000000000000
+100us SOP GoodCRC
+100us SOP Source_Capabilities_Extended from=snk request=1
+100us SOP GoodCRC
+100us SOP Source_Capabilities_Extended from=src chunk=1 data=AC053412000000000000000000000000000000000000002D8C00000000000000
+100us SOP GoodCRC
+100us SOP Get_Status from=snk
+100us SOP GoodCRC flip=3
+100us SOP Source_Capabilities from=src 0x2601912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
)";


// The store of the capture and the idle times the list would show.
struct Capture {
    CCaptureStore store;
    std::vector<int64_t> idle;
    bool loaded = false;

    Capture()
    {
        const std::string path = bench::SimulatedRecordFile("kovaro-bench-columns.kvr", kTraffic, 10, kFileBytes);
        if (path.empty() || !store.Load(path) || store.PacketCount() == 0)
            return;
        IdleTimeClock clock;
        for (size_t i = 0; i < store.PacketCount(); ++i)
            idle.push_back(clock.Next(*store.PacketAt(i)));
        loaded = true;
    }
};

Capture& TheCapture()
{
    static Capture capture;
    return capture;
}

void BM_AllColumns(benchmark::State& state)
{
    Capture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the simulated capture could not be made");
        return;
    }
    const size_t count = capture.store.PacketCount();
    size_t done = 0;
    size_t chars = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        for (size_t i = 0; i < count; ++i) {
            CCCPacket& p = *capture.store.PacketAt(i);
            for (int column = 0; column < kColumnCount; ++column) {
                const std::string text = ColumnText(p, column, false, capture.idle[i]);
                chars += text.size();
                benchmark::DoNotOptimize(text.data());
            }
        }
        allocations += bench::AllocationCount() - before;
        done += count;
    }
    state.SetItemsProcessed(int64_t(done));
    state.counters["packets"] = double(count);
    state.counters["packets/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
    state.counters["chars/packet"] = done ? double(chars) / double(done) : 0.0;
    // Each text is one returned string; short ones stay inside it.
    state.counters["allocs/packet"] = done ? double(allocations) / double(done) : 0.0;
}

// One column at a time, to see which text costs what.
void BM_OneColumn(benchmark::State& state)
{
    Capture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the simulated capture could not be made");
        return;
    }
    const int column = int(state.range(0));
    const size_t count = capture.store.PacketCount();
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            const std::string text = ColumnText(*capture.store.PacketAt(i), column, false, capture.idle[i]);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
    state.SetLabel(std::string(ColumnShortTitle(column)));
}

// The column search of one text that no packet holds, prepared once as the
// list's find and filter do: letters rule most columns out, digits few.
void BM_FindColumnContaining(benchmark::State& state)
{
    Capture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the simulated capture could not be made");
        return;
    }
    const char* text = state.range(0) == 0 ? "no such text" : "98765432";
    const ColumnSearch search(text);
    const size_t count = capture.store.PacketCount();
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i)
            benchmark::DoNotOptimize(search.FirstColumn(*capture.store.PacketAt(i), false, capture.idle[i]));
    }
    state.counters["packets/s"] =
        benchmark::Counter(double(state.iterations() * count), benchmark::Counter::kIsRate);
    state.SetLabel(text);
}

void BM_SortKeys(benchmark::State& state)
{
    Capture& capture = TheCapture();
    if (!capture.loaded) {
        state.SkipWithError("the simulated capture could not be made");
        return;
    }
    const size_t count = capture.store.PacketCount();
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i)
            for (int column = 0; column < kColumnCount; ++column)
                benchmark::DoNotOptimize(ColumnSortKey(*capture.store.PacketAt(i), column, capture.idle[i]));
    }
    state.counters["packets/s"] =
        benchmark::Counter(double(state.iterations() * count), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AllColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneColumn)->DenseRange(0, kColumnCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindColumnContaining)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
