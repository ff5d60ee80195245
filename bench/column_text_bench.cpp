// Column texts of a traffic-heavy capture: every one of the 38 columns per
// packet, as filling or searching a message list of all columns costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "pd/column_text.h"
#include "pd/message_decoder.h"
#include "tests/pd/packet_builder.h"

namespace kovaro {
namespace {

using test::LineBits;

CCCPacket Message(const test::LineSet& set, const std::vector<uint8_t>& bytes)
{
    CCCPacket p = LineBits().Set(set).WithCrc(bytes).Eop().Packet();
    DecodeMessage(p);
    return p;
}

std::vector<uint8_t> Le32s(uint16_t header, const std::vector<uint32_t>& objects)
{
    std::vector<uint8_t> bytes = {uint8_t(header), uint8_t(header >> 8)};
    for (uint32_t o : objects)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(o >> (8 * k)));
    return bytes;
}

// One negotiation and identity discovery as a charger and a phone exchange
// it, each message answered by GoodCRC, plus a damaged packet and a reset.
std::vector<CCCPacket> Conversation()
{
    const std::vector<uint8_t> goodCrcFromSink = {0x41, 0x00};
    const std::vector<uint8_t> goodCrcFromSource = {0x61, 0x01};
    std::vector<CCCPacket> p;
    p.push_back(Message(test::kLineSop,
                        Le32s(0x51A1, {0x2601912C, 0x0002D12C, 0x0003C12C, 0x0004B12C, 0xC8DC213C})));
    p.push_back(Message(test::kLineSop, goodCrcFromSink));
    p.push_back(Message(test::kLineSop, Le32s(0x1082, {0x2304B12C})));
    p.push_back(Message(test::kLineSop, goodCrcFromSource));
    p.push_back(Message(test::kLineSop, {0xA3, 0x03}));  // Accept
    p.push_back(Message(test::kLineSop, goodCrcFromSink));
    p.push_back(Message(test::kLineSop, {0xA6, 0x05}));  // PS_RDY
    p.push_back(Message(test::kLineSop, goodCrcFromSink));
    p.push_back(Message(test::kLineSop, Le32s(0x17AF, {0xFF00A001})));
    p.push_back(Message(test::kLineSop, goodCrcFromSink));
    p.push_back(Message(test::kLineSop, Le32s(0x4C8F, {0xFF00A041, 0xD1000A12, 0x00000000, 0x12345678})));
    p.push_back(Message(test::kLineSop, goodCrcFromSource));
    p.push_back(Message(test::kLineSopPrime, Le32s(0x118F, {0xFF00A001})));
    p.push_back(Message(test::kLineSopPrime, {0x41, 0x01}));
    std::vector<uint8_t> ext = {0x81, 0xF1, 0x18, 0x80};  // Source_Capabilities_Extended, 24 bytes
    for (int i = 0; i < 24; ++i)
        ext.push_back(uint8_t(i * 7));
    ext.push_back(0);
    ext.push_back(0);
    p.push_back(Message(test::kLineSop, ext));
    p.push_back(Message(test::kLineSop, goodCrcFromSink));
    CCCPacket bad = Message(test::kLineSop, goodCrcFromSink);
    bad.crcGood = false;
    bad.crcReceived ^= 0x10;
    p.push_back(bad);
    CCCPacket reset = LineBits().Set(test::kLineHardReset).Packet();
    DecodeMessage(reset);
    p.push_back(reset);
    return p;
}

std::vector<CCCPacket> Capture(size_t count)
{
    const std::vector<CCCPacket> conversation = Conversation();
    std::vector<CCCPacket> packets;
    packets.reserve(count);
    uint64_t time = 150000;
    for (size_t i = 0; packets.size() < count; ++i) {
        CCCPacket p = conversation[i % conversation.size()];
        p.index = int32_t(packets.size());
        p.relTimeUs = time;
        p.channel = 0;
        p.tickDivisor = 20;
        p.widthSum = p.bitCount * 8;
        p.edgeCount = p.bitCount * 3 / 2;
        p.avgUiUs = 3.2f + float(i % 50) * 0.01f;
        p.hasVbusInfo = true;
        p.vbusMv = uint16_t(5000 + (i % 7) * 10);
        p.vbusMa = int16_t(1500 - int(i % 11));
        p.cc1Mv = 1650;
        p.cc2Mv = 12;
        p.cc1Ma = 8;
        p.cc2Ma = 0;
        time += 700 + (i % 13) * 97;
        packets.push_back(std::move(p));
    }
    // Requests answer the capabilities before them.
    for (size_t i = 2; i < packets.size(); ++i) {
        if (packets[i].msgBytes[0] == 0x82 && packets[i - 2].msgBytes[0] == 0xA1)
            packets[i].requestedCaps = &packets[i - 2];
    }
    return packets;
}

void BM_AllColumns(benchmark::State& state)
{
    std::vector<CCCPacket> packets = Capture(4096);
    IdleTimeClock clock;
    std::vector<int64_t> idle;
    for (const CCCPacket& p : packets)
        idle.push_back(clock.Next(p));
    size_t done = 0;
    size_t bytes = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        for (size_t i = 0; i < packets.size(); ++i) {
            for (int column = 0; column < kColumnCount; ++column) {
                const std::string text = ColumnText(packets[i], column, false, idle[i]);
                bytes += text.size();
                benchmark::DoNotOptimize(text.data());
            }
        }
        allocations += bench::AllocationCount() - before;
        done += packets.size();
    }
    state.SetItemsProcessed(int64_t(done));
    state.counters["packets/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
    state.counters["chars/packet"] = done ? double(bytes) / double(done) : 0.0;
    state.counters["allocs/packet"] = done ? double(allocations) / double(done) : 0.0;
}

// One column at a time, to see which text costs what.
void BM_OneColumn(benchmark::State& state)
{
    std::vector<CCCPacket> packets = Capture(4096);
    const int column = int(state.range(0));
    size_t done = 0;
    for (auto _ : state) {
        for (CCCPacket& p : packets) {
            const std::string text = ColumnText(p, column, false, 1234);
            benchmark::DoNotOptimize(text.data());
        }
        done += packets.size();
    }
    state.SetItemsProcessed(int64_t(done));
    state.SetLabel(std::string(ColumnShortTitle(column)));
}

void BM_FindColumnContaining(benchmark::State& state)
{
    std::vector<CCCPacket> packets = Capture(4096);
    size_t done = 0;
    for (auto _ : state) {
        for (CCCPacket& p : packets)
            benchmark::DoNotOptimize(FindColumnContaining(p, "no such text", false));
        done += packets.size();
    }
    state.counters["packets/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
}

void BM_SortKeys(benchmark::State& state)
{
    std::vector<CCCPacket> packets = Capture(4096);
    size_t done = 0;
    for (auto _ : state) {
        for (CCCPacket& p : packets)
            for (int column = 0; column < kColumnCount; ++column)
                benchmark::DoNotOptimize(ColumnSortKey(p, column));
        done += packets.size();
    }
    state.counters["packets/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AllColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneColumn)->DenseRange(0, kColumnCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindColumnContaining)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovaro
