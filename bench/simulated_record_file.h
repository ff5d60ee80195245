#pragma once
// Record files for the benchmarks, recorded from the simulated analyzer.
#include <cstdint>
#include <limits>
#include <string>

#include "sim/analyzer_stream.h"
#include "sim/scenario.h"

namespace kovaro::bench {

// Records `scenarioText` (repeated as long as it takes) into a temporary file
// `name` until the stream holds `streamBytes`. Returns the path, or an empty
// string when the scenario does not parse or the file cannot be written.
std::string SimulatedRecordFile(const char* name, const char* scenarioText, unsigned samplingIntervalMs,
                                uint64_t streamBytes);

// Records `scenario` as an analyzer set up as `config` sends it, to the
// scenario's end or until the stream holds `streamBytes`.
std::string SimulatedRecordFile(const char* name, sim::Scenario scenario, const sim::AnalyzerConfig& config,
                                uint64_t streamBytes = std::numeric_limits<uint64_t>::max());

}  // namespace kovaro::bench
