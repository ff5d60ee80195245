#pragma once
// Record files for the benchmarks, recorded from the simulated analyzer.
#include <cstdint>
#include <string>

namespace kovaro::bench {

// Records `scenarioText` (repeated as long as it takes) into a temporary file
// `name` until the stream holds `streamBytes`. Returns the path, or an empty
// string when the scenario does not parse or the file cannot be written.
std::string SimulatedRecordFile(const char* name, const char* scenarioText, unsigned samplingIntervalMs,
                                uint64_t streamBytes);

}  // namespace kovaro::bench
