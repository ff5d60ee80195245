#pragma once
// A fresh folder per test, and simulated record files to export from.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/scenario.h"
#include "tests/capture/record_file_test_dir.h"
#include "tests/simulated_capture.h"

namespace kovaro::test {

// A negotiation repeated every 10 ms: dense traffic with samples in between.
inline constexpr const char* kTrafficScenario = R"(0ms attach
20ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
repeat 10ms
+1ms SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+2ms SOP PS_RDY from=src
+100us SOP GoodCRC
)";

// Ten messages, the first 20 ms in.
inline constexpr const char* kTenPackets = R"(0ms attach
20ms SOP Source_Capabilities from=src 0x0A01912C
+100us SOP GoodCRC
+1ms SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+2ms SOP PS_RDY from=src
+100us SOP GoodCRC
+5ms SOP Get_Source_Cap from=snk
+100us SOP GoodCRC
)";

class ExportTest : public RecordFileTest {
protected:
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Records the scenario for `durationUs` into a finished record file.
    std::string WriteCapture(const std::string& name, const char* scenarioText, uint64_t durationUs,
                             uint32_t intervalMs = 1) const
    {
        sim::ScenarioParse parsed = sim::ParseScenario(scenarioText);
        EXPECT_TRUE(parsed.scenario) << parsed.error;
        parsed.scenario->durationUs = durationUs;
        sim::AnalyzerConfig config;
        config.samplingIntervalMs = intervalMs;
        const std::string path = PathOf(name);
        EXPECT_TRUE(WriteSimulatedCapture(path, *parsed.scenario, config));
        return path;
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }


    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace kovaro::test
