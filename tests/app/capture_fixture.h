#pragma once
// Record files made by the simulator, in a fresh directory per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "capture/kv_doc.h"
#include "sim/scenario.h"
#include "tests/capture/record_file_test_dir.h"
#include "tests/simulated_capture.h"

namespace kovaro::testing {

// Writes the scenario (a built-in name or scenario text) as a record file.
inline bool SimulateCapture(const std::filesystem::path& path, std::string_view scenario)
{
    std::optional<sim::Scenario> parsed = sim::BuiltinScenario(scenario);
    if (!parsed)
        parsed = sim::ParseScenario(scenario).scenario;
    return parsed && test::WriteSimulatedCapture(path, *parsed);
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
