#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture/record_file_writer.h"
#include "commands.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro::cli {
namespace {

// What a simulated analyzer reports about itself in the file header.
constexpr uint16_t kSimulatedFirmware = 0x0103;
constexpr SerialBytes kSimulatedSerial = {'S', 'I', 'M', 'U', 'L', 'A', 'T', 'O', 'R', '0', '0', '1'};
// Long enough to reach any size limit, small enough to count in nanoseconds.
constexpr uint64_t kOpenEndedUs = uint64_t(1) << 40;

std::optional<sim::Scenario> LoadScenario(const std::string& nameOrFile)
{
    if (auto builtin = sim::BuiltinScenario(nameOrFile))
        return builtin;
    std::ifstream in(nameOrFile, std::ios::binary);
    if (!in) {
        std::string names;
        for (std::string_view n : sim::BuiltinScenarioNames())
            names += (names.empty() ? "" : ", ") + std::string(n);
        std::fprintf(stderr, "kovaro-cli: '%s' is neither a built-in scenario (%s) nor a readable file\n",
                     nameOrFile.c_str(), names.c_str());
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    sim::ScenarioParse parsed = sim::ParseScenario(text);
    if (!parsed.scenario)
        std::fprintf(stderr, "kovaro-cli: %s:%d: %s\n", nameOrFile.c_str(), parsed.errorLine, parsed.error.c_str());
    return parsed.scenario;
}

}  // namespace

int RunSimulate(const SimulateOptions& o)
{
    std::optional<sim::Scenario> scenario = LoadScenario(o.scenario);
    if (!scenario)
        return 1;
    if (o.durationS)
        scenario->durationUs = uint64_t(*o.durationS * 1e6);
    else if (o.sizeMb)
        scenario->durationUs = kOpenEndedUs;
    if (o.seed)
        for (size_t i = 0; i < scenario->transmissions.size(); ++i)
            scenario->transmissions[i].bmc.seed = *o.seed * 1000003u + i;

    sim::AnalyzerConfig config;
    config.tickDivisor = o.tickDivisor;
    config.samplingIntervalMs = o.intervalMs;
    sim::ScenarioStream stream(std::move(*scenario), config);

    CRecordFileWriter writer;
    if (!writer.Create(o.output, kUnityCalRatios, RecordDeviceInfo{kSimulatedFirmware, kSimulatedSerial})) {
        std::fprintf(stderr, "kovaro-cli: cannot create '%s'\n", o.output.c_str());
        return 1;
    }
    const uint64_t limit = o.sizeMb ? uint64_t(*o.sizeMb * 1e6) : 0;
    std::vector<uint8_t> buffer(sim::kMaxTransferBytes);
    while (limit == 0 || writer.StreamBytes() < limit) {
        const size_t n = stream.Read(buffer);
        if (n == 0)
            break;
        if (!writer.Append(std::span(buffer.data(), n))) {
            std::fprintf(stderr, "kovaro-cli: cannot write '%s'\n", o.output.c_str());
            return 1;
        }
    }
    if (!writer.Finish()) {
        std::fprintf(stderr, "kovaro-cli: cannot finish '%s'\n", o.output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace kovaro::cli
