#pragma once
// Record files made by the simulator, in a fresh directory per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/kv_doc.h"
#include "capture/record_file_writer.h"
#include "tests/capture/record_file_test_dir.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro::testing {

// Writes the scenario (a built-in name or scenario text) as a record file.
inline bool SimulateCapture(const std::filesystem::path& path, std::string_view scenario)
{
    std::optional<sim::Scenario> parsed = sim::BuiltinScenario(scenario);
    if (!parsed)
        parsed = sim::ParseScenario(scenario).scenario;
    if (!parsed)
        return false;
    sim::ScenarioStream stream(std::move(*parsed), sim::AnalyzerConfig{});
    CRecordFileWriter writer;
    if (!writer.Create(path.string(), kUnityCalRatios, RecordDeviceInfo{}))
        return false;
    std::vector<uint8_t> buffer(sim::kMaxTransferBytes);
    for (size_t n; (n = stream.Read(buffer)) != 0;)
        if (!writer.Append(std::span(buffer.data(), n)))
            return false;
    return writer.Finish();
}

class CaptureTest : public RecordFileTest {
protected:
    // Simulates the scenario and opens it in `doc_`.
    void Open(std::string_view scenario, const char* name = "capture.kvr")
    {
        const auto path = dir_ / name;
        ASSERT_TRUE(SimulateCapture(path, scenario));
        ASSERT_TRUE(doc_.OpenDocument(path.string()));
        ASSERT_GT(doc_.Store().PacketCount(), 0u);
    }

    CKvDoc doc_;
};

}  // namespace kovaro::testing
