#include "simulated_record_file.h"

#include <filesystem>
#include <span>
#include <vector>

#include "capture/record_file_writer.h"
#include "sim/stream_source.h"

namespace kovaro::bench {

std::string SimulatedRecordFile(const char* name, const char* scenarioText, unsigned samplingIntervalMs,
                                uint64_t streamBytes)
{
    sim::ScenarioParse parsed = sim::ParseScenario(scenarioText);
    if (!parsed.scenario)
        return {};
    sim::Scenario scenario = std::move(*parsed.scenario);
    scenario.durationUs = uint64_t(1) << 40;  // the size decides where it ends
    sim::AnalyzerConfig config;
    config.samplingIntervalMs = samplingIntervalMs;
    return SimulatedRecordFile(name, std::move(scenario), config, streamBytes);
}

std::string SimulatedRecordFile(const char* name, sim::Scenario scenario, const sim::AnalyzerConfig& config,
                                uint64_t streamBytes)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    sim::ScenarioStream stream(std::move(scenario), config);
    CRecordFileWriter writer;
    if (!writer.Create(path, kUnityCalRatios, RecordDeviceInfo{}))
        return {};
    std::vector<uint8_t> buffer(sim::kMaxTransferBytes);
    while (writer.StreamBytes() < streamBytes) {
        const size_t n = stream.Read(buffer);
        if (n == 0)
            break;
        if (!writer.Append(std::span(buffer.data(), n)))
            return {};
    }
    return writer.Finish() ? path : std::string();
}

}  // namespace kovaro::bench
