#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/record_file_writer.h"
#include "commands.h"
#include "file_job_runner.h"
#include "input_file.h"
#include "interrupts.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro::cli {
namespace {

// What a simulated analyzer reports about itself in the file header.
constexpr uint16_t kSimulatedFirmware = 0x0103;
constexpr SerialBytes kSimulatedSerial = {'S', 'I', 'M', 'U', 'L', 'A', 'T', 'O', 'R', '0', '0', '1'};
// Long enough to reach any size limit, small enough to count in nanoseconds.
constexpr uint64_t kOpenEndedUs = uint64_t(1) << 40;
// Scenario files are a few hundred lines; anything near this is not one.
constexpr size_t kMaxScenarioFileBytes = 16 * 1000 * 1000;

std::optional<sim::Scenario> LoadScenario(const std::string& nameOrFile)
{
    if (auto builtin = sim::BuiltinScenario(nameOrFile))
        return builtin;
    std::error_code error;
    if (!std::filesystem::exists(nameOrFile, error)) {
        std::string names;
        for (std::string_view n : sim::BuiltinScenarioNames())
            names += (names.empty() ? "" : ", ") + std::string(n);
        std::fprintf(stderr, "kovaro-cli: '%s' is neither a built-in scenario (%s) nor a readable file\n",
                     nameOrFile.c_str(), names.c_str());
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadSmallFile(nameOrFile, kMaxScenarioFileBytes);
    if (!text)
        return std::nullopt;
    sim::ScenarioParse parsed = sim::ParseScenario(*text);
    if (!parsed.scenario)
        std::fprintf(stderr, "kovaro-cli: %s:%d: %s\n", nameOrFile.c_str(), parsed.errorLine, parsed.error.c_str());
    return parsed.scenario;
}

void ReportWriteError(const char* what, const std::string& path, int error)
{
    std::fprintf(stderr, "kovaro-cli: cannot %s '%s': %s\n", what, path.c_str(), std::strerror(error));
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
        ReportWriteError("create", o.output, writer.LastError());
        return 1;
    }
    // Ctrl-C, SIGTERM or a closed terminal end the simulation with a
    // finished file, as a recording would.
    InterruptGuard interrupts;
    const uint64_t limit = o.sizeMb ? uint64_t(*o.sizeMb * 1e6) : 0;
    std::vector<uint8_t> buffer(sim::kMaxTransferBytes);
    while ((limit == 0 || writer.StreamBytes() < limit) && !InterruptGuard::Raised()) {
        const size_t n = stream.Read(buffer);
        if (n == 0)
            break;
        if (!writer.Append(std::span(buffer.data(), n))) {
            ReportWriteError("write", o.output, writer.LastError());
            writer.Finish();
            return 1;
        }
    }
    if (!writer.Finish()) {
        ReportWriteError("finish", o.output, writer.LastError());
        return 1;
    }
    if (InterruptGuard::Raised()) {
        std::fprintf(stderr, "kovaro-cli: interrupted; '%s' is finished and holds the first %llu stream bytes\n",
                     o.output.c_str(), static_cast<unsigned long long>(writer.StreamBytes()));
        return kExitAborted;
    }
    return 0;
}

}  // namespace kovaro::cli
