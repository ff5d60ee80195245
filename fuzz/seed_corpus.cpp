// Writes the fuzz targets' seed corpus into a folder: small record files cut
// from the simulator's built-in scenarios, recorded with several analyzer
// settings, each a header, a calibration block and the blocks of a few
// packets. Mutations of real conversations reach the decoders far sooner
// than random bytes do.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "capture/record_file_writer.h"
#include "export/kvr_export.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace {

using namespace kovaro;

struct Setting {
    const char* name;
    sim::AnalyzerConfig config;
};

sim::AnalyzerConfig Config(uint32_t startTimeUs, int tickDivisor, uint32_t intervalMs, int samplesPerBlock,
                           std::vector<uint64_t> lostEdgeBlocks = {})
{
    sim::AnalyzerConfig config;
    config.startTimeUs = startTimeUs;
    config.tickDivisor = tickDivisor;
    config.samplingIntervalMs = intervalMs;
    config.samplesPerBlock = samplesPerBlock;
    config.lostEdgeBlocks = std::move(lostEdgeBlocks);
    return config;
}

// Every divisor, sample blocks of one to three records, a clock that wraps
// early, and lost edge blocks.
const Setting kSettings[] = {
    {"d20", Config(0, 20, 10, 1)},
    {"d12", Config(0xFFFF0000u, 12, 1, 3)},
    {"d8", Config(0, 8, 100, 2, {60, 61})},
};

constexpr uint64_t kMaxScenarioUs = 3000000;  // "long" plays a minute; its first seconds show all it has
constexpr size_t kPacketsPerSeed = 3;
constexpr uint64_t kMaxSeedBytes = 24 * 1024;
constexpr size_t kLeadingBytes = 2 * 64;

std::vector<uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

bool WriteSeed(const std::filesystem::path& path, const std::vector<uint8_t>& file, const ByteSpan& slice)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (slice.first != 0)
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(kLeadingBytes));
    out.write(reinterpret_cast<const char*>(file.data() + slice.first), std::streamsize(slice.Size()));
    return bool(out);
}

// The record file of one scenario with one setting, then its seeds; false on
// a file that could not be written.
bool WriteSeeds(const std::filesystem::path& folder, std::string_view scenarioName, const Setting& setting,
                int& count)
{
    std::optional<sim::Scenario> scenario = sim::BuiltinScenario(scenarioName);
    if (!scenario)
        return false;
    scenario->durationUs = std::min(scenario->durationUs, kMaxScenarioUs);
    const std::vector<uint8_t> stream = sim::GenerateStream(*scenario, setting.config);
    const std::filesystem::path whole = folder / ".whole.kvr";
    {
        CRecordFileWriter writer;
        if (!writer.Create(whole, kUnityCalRatios, RecordDeviceInfo{0x0103, {}}) || !writer.Append(stream) ||
            !writer.Finish())
            return false;
    }
    const std::vector<uint8_t> file = ReadAll(whole);
    CCaptureStore store;
    store.Load(whole.string());
    for (size_t first = 0; first < store.PacketCount(); first += kPacketsPerSeed) {
        const size_t last = std::min(first + kPacketsPerSeed, store.PacketCount()) - 1;
        const ExportRange range{store.DisplayTime(store.PacketAt(first)->relTimeUs),
                                store.DisplayTime(store.PacketAt(last)->relTimeUs)};
        const std::optional<ByteSpan> slice = KvrSliceBytes(store, range);
        if (!slice || slice->Size() > kMaxSeedBytes || slice->last >= file.size())
            continue;
        const std::string name = std::string(scenarioName) + "-" + setting.name + "-" + std::to_string(first) + ".kvr";
        if (!WriteSeed(folder / name, file, *slice))
            return false;
        ++count;
    }
    std::filesystem::remove(whole);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int count = 0;
    for (std::string_view name : sim::BuiltinScenarioNames()) {
        for (const Setting& setting : kSettings) {
            if (!WriteSeeds(folder, name, setting, count)) {
                std::fprintf(stderr, "%s: cannot write the seeds of '%.*s' into '%s'\n", argv[0], int(name.size()),
                             name.data(), folder.c_str());
                return 1;
            }
        }
    }
    std::printf("%d seed files in %s\n", count, folder.c_str());
    return 0;
}
