#pragma once
// Record files made by the simulated analyzer, for tests of everything that
// reads them.
#include <filesystem>
#include <span>
#include <vector>

#include "capture/record_file_writer.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro::test {

// Records the scenario, to its end, into a finished record file.
inline bool WriteSimulatedCapture(const std::filesystem::path& path, const sim::Scenario& scenario,
                                  const sim::AnalyzerConfig& config = {})
{
    sim::ScenarioStream stream(scenario, config);
    CRecordFileWriter writer;
    if (!writer.Create(path, kUnityCalRatios, RecordDeviceInfo{}))
        return false;
    std::vector<uint8_t> buffer(sim::kMaxTransferBytes);
    for (size_t n; (n = stream.Read(buffer)) != 0;)
        if (!writer.Append(std::span(buffer.data(), n)))
            return false;
    return writer.Finish();
}

}  // namespace kovaro::test
