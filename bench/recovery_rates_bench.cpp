// How many messages come out exactly as sent over a line with the faults of
// real analog front ends: duty distortion (each level a share of a half unit
// interval off), noise spikes of one or two ticks, and both together. Every
// case decodes the same simulated record files with the plain reading alone
// and with the recovery pass, and counts the packets decoded as valid with
// bytes other than those sent, which must never happen.
//
//   kovaro_bench --benchmark_filter=BM_RecoveryRates
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "pd/message_decoder.h"
#include "simulated_record_file.h"
#include "sim/bmc.h"
#include "sim/pd_encoder.h"
#include "sim/scenario.h"
#include "tests/sent_ordered_set.h"

namespace kovaro {
namespace {

constexpr int kMessagesPerCase = 100000;
// A record file per batch keeps the store below its packet limit.
constexpr int kMessagesPerFile = 10000;
constexpr uint64_t kFirstMessageNs = 150'000'000;  // once both lines are timed
constexpr uint64_t kGapNs = 150'000;
constexpr double kJitterNs = 10.0;

struct Tally {
    int64_t sent = 0;
    int64_t exactPlain = 0;
    int64_t exactRecovered = 0;
    int64_t wrongBytes = 0;  // over both readings
};

// Mostly SOP messages of every length, some cable messages and resets;
// headers and data objects at random, so the CRC sees every kind of content.
sim::PdMessage RandomMessage(std::mt19937_64& rng)
{
    const unsigned pick = unsigned(rng() % 100);
    if (pick < 2)
        return sim::ResetSignal(pick == 0 ? sim::Sop::kHardReset : sim::Sop::kCableReset);
    const sim::Sop sop = pick < 88 ? sim::Sop::kSop : pick < 94 ? sim::Sop::kSopPrime : sim::Sop::kSopDoublePrime;
    sim::PdHeader header;
    header.messageType = uint8_t(rng() % 32);
    header.specRevision = rng() % 4 == 0 ? sim::kRev20 : sim::kRev30;
    header.dataRoleDfp = rng() % 2 != 0;
    header.powerRoleOrCablePlug = rng() % 2 != 0;
    header.messageId = uint8_t(rng() % 8);
    const int objects = rng() % 3 == 0 ? 0 : int(1 + rng() % 7);
    if (objects == 0)
        return sim::ControlMessage(sop, header);
    std::vector<uint32_t> words(static_cast<size_t>(objects));
    for (uint32_t& w : words)
        w = uint32_t(rng());
    return sim::DataMessage(sop, header, words);
}

bool SameMessage(const CCCPacket& p, const sim::PdMessage& sent)
{
    if (p.orderedSet != OrderedSetOf(sent.sop))
        return false;
    if (!sim::CarriesMessage(sent.sop))
        return true;
    const std::vector<uint8_t> bytes = sim::MessageBytes(sent);
    return p.msgByteCount == int32_t(bytes.size()) && std::equal(bytes.begin(), bytes.end(), p.msgBytes.begin());
}

// Counts one reading of a file against what was sent: the packets of CC1
// line up with the transmissions, one each.
void Compare(const CCaptureStore& store, const std::vector<sim::Transmission>& sent, int64_t& exact, Tally& tally)
{
    size_t next = 0;
    for (size_t i = 0; i < store.PacketCount() && next < sent.size(); ++i) {
        const CCCPacket& p = *store.PacketAt(i);
        if (p.channel != 0)
            continue;
        const bool valid = IsValidMessage(p);
        const bool same = valid && SameMessage(p, sent[next].message);
        exact += same;
        tally.wrongBytes += valid && !same;
        ++next;
    }
}

void BM_RecoveryRates(benchmark::State& state)
{
    const int divisor = int(state.range(0));
    const double distortion = double(state.range(1)) / 100.0;
    const int spikes = int(state.range(2));
    const double tickNs = 1000.0 * divisor / 48.0;
    Tally tally;
    std::mt19937_64 rng(uint64_t(divisor * 10007 + state.range(1) * 101 + spikes));
    for (auto _ : state) {
        tally = {};
        for (int batch = 0; batch < kMessagesPerCase / kMessagesPerFile; ++batch) {
            sim::Scenario scenario;
            uint64_t at = kFirstMessageNs;
            for (int k = 0; k < kMessagesPerFile; ++k) {
                sim::Transmission tx;
                tx.startNs = at;
                tx.message = RandomMessage(rng);
                tx.bits = sim::EncodeTransmission(tx.message);
                tx.bmc.bitRate = sim::kMinBitRate + double(rng() % 1000) / 1000.0 * (sim::kMaxBitRate - sim::kMinBitRate);
                tx.bmc.jitterNs = kJitterNs;
                tx.bmc.seed = rng();
                tx.bmc.dutyDistortionNs = sim::DutyDistortionNs(distortion, tx.bmc.bitRate);
                // One or two ticks wide.
                tx.bmc.spikes = {spikes, tickNs * (1.0 + double(rng() % 1000) / 1000.0)};
                at = tx.EndNs() + kGapNs;
                scenario.transmissions.push_back(std::move(tx));
            }
            scenario.durationUs = at / 1000 + 50'000;
            sim::AnalyzerConfig config;
            config.tickDivisor = divisor;
            const std::string path = bench::SimulatedRecordFile("kovaro-bench-rates.kvr", scenario, config);
            if (path.empty()) {
                state.SkipWithError("the record file cannot be written");
                return;
            }
            CCaptureStore store;
            for (bool recovery : {false, true}) {
                store.SetRecovery(recovery);
                store.Load(path);
                int64_t packets = 0;
                for (size_t i = 0; i < store.PacketCount(); ++i)
                    packets += store.PacketAt(i)->channel == 0;
                if (packets != kMessagesPerFile) {
                    state.SkipWithError("the packets do not line up with the transmissions");
                    return;
                }
                Compare(store, scenario.transmissions, recovery ? tally.exactRecovered : tally.exactPlain, tally);
            }
            tally.sent += kMessagesPerFile;
            std::filesystem::remove(path);
        }
    }
    const double sent = double(tally.sent);
    state.counters["messages"] = sent;
    state.counters["plain%"] = 100.0 * double(tally.exactPlain) / sent;
    state.counters["recovered%"] = 100.0 * double(tally.exactRecovered) / sent;
    state.counters["wrong_bytes"] = double(tally.wrongBytes);
}

// Divisor, distortion in percent of a half unit interval, spikes per message.
void RateCases(benchmark::internal::Benchmark* b)
{
    for (int divisor : {20, 12, 8}) {
        for (int distortion : {0, 15, 25, 35})
            b->Args({divisor, distortion, 0});
        for (int spikes : {1, 2})
            for (int distortion : {0, 15, 25, 35})
                b->Args({divisor, distortion, spikes});
    }
}

BENCHMARK(BM_RecoveryRates)
    ->Apply(RateCases)
    ->ArgNames({"divisor", "distortion%", "spikes"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kovaro
