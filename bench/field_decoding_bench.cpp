// Field decoding for the detail views: building the segments and refilling the
// field list of one packet, as every arrow key in the message list does. A
// seven-object Source_Capabilities is the common worst case of a data message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "allocation_counter.h"
#include "capture/cc_packet.h"
#include "pd/field_segments.h"
#include "views/packet_field_list_model.h"
#include "views/packet_tree_model.h"

namespace kovaro {
namespace {

// A decoded revision 3.0 Source_Capabilities from a source: fixed, battery,
// variable and PPS objects, so that every kind of PDO table is walked.
CCCPacket SevenObjectCapabilities()
{
    CCCPacket packet;
    packet.orderedSet = kOsSop;
    packet.preambleFound = true;
    packet.eopFound = true;
    packet.bytesValid = true;
    packet.crcGood = true;
    packet.index = 0;
    const uint16_t header = 0x71A1;  // Source_Capabilities, 7 objects, revision 3.0, Source, DFP
    packet.msgBytes[0] = uint8_t(header);
    packet.msgBytes[1] = uint8_t(header >> 8);
    int at = 2;
    for (uint32_t pdo : {0x0601912Cu, 0x0002D12Cu, 0x0004B12Cu, 0x000641F4u, 0x590190B4u, 0x8F0190C8u, 0xC0000190u}) {
        for (int k = 0; k < 4; ++k)
            packet.msgBytes[size_t(at++)] = uint8_t(pdo >> (8 * k));
    }
    packet.msgByteCount = at;
    return packet;
}

void BM_BuildSegments(benchmark::State& state)
{
    const CCCPacket packet = SevenObjectCapabilities();
    FieldSegments segments;
    for (auto _ : state) {
        BuildSegments(packet, false, segments);
        benchmark::DoNotOptimize(segments);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildSegments);

// What a selection of the packet node costs: segments and every row of the
// header and the seven PDO tables.
void BM_RefillWholePacket(benchmark::State& state)
{
    const CCCPacket packet = SevenObjectCapabilities();
    PacketFieldListModel list;
    size_t rows = 0;
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        list.Refill(&packet, kSelectPacket);
        rows = list.Rows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["allocs/packet"] =
        double(bench::AllocationCount() - allocationsBefore) / double(std::max<int64_t>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefillWholePacket)->Unit(benchmark::kMicrosecond);

// Selecting another row of the message list: the tree is rebuilt, selects
// the header and the field list follows.
void BM_TreeAndFieldList(benchmark::State& state)
{
    const CCCPacket first = SevenObjectCapabilities();
    CCCPacket second = first;
    second.index = 1;
    PacketTreeModel tree;
    PacketFieldListModel list;
    tree.SetSelectionListener([&](uint32_t code) { list.Refill(tree.Packet(), code); });
    bool flip = false;
    for (auto _ : state) {
        tree.Update(flip ? &first : &second);
        flip = !flip;
        benchmark::DoNotOptimize(list.Rows().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeAndFieldList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kovaro
