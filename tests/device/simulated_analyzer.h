#pragma once
// Simulated analyzers for the link and engine tests, and the stream a host
// must have received from them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "device/command_packet.h"
#include "device/simulated_link.h"
#include "sim/scenario.h"
#include "sim/stream_source.h"

namespace kovaro::test {

// Traffic from the first millisecond on: a negotiation every 10 ms, on top
// of an attached 5 V supply.
inline constexpr char kBusyScenario[] = R"(0ms attach
1ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
repeat 10ms
+100us SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+100us SOP Accept from=src
+100us SOP GoodCRC
+100us SOP PS_RDY from=src
+100us SOP GoodCRC
)";

// The analyzer keeps streaming after a scenario's last event, as a real one does.
inline constexpr uint64_t kOpenEndedUs = uint64_t(1) << 40;

inline sim::Scenario BusyScenario()
{
    sim::ScenarioParse parsed = sim::ParseScenario(kBusyScenario);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    sim::Scenario s = parsed.scenario ? std::move(*parsed.scenario) : sim::Scenario{};
    s.durationUs = kOpenEndedUs;
    return s;
}

inline sim::AnalyzerConfig AnalyzerConfig()
{
    sim::AnalyzerConfig config;
    config.samplingIntervalMs = 1;
    return config;
}

// Short read timeouts keep the tests quick; the engine must not depend on them.
inline SimulatedDevice QuickDevice()
{
    SimulatedDevice device;
    device.readTimeoutMs = 20;
    return device;
}

inline std::unique_ptr<SimulatedLink> MakeLink(SimulatedDevice device = QuickDevice())
{
    return std::make_unique<SimulatedLink>(
        std::make_unique<sim::ScenarioStream>(BusyScenario(), AnalyzerConfig()), std::move(device));
}

// The first `bytes` of the stream an analyzer sends after it was configured
// the way Poll configures it.
inline std::vector<uint8_t> ExpectedStream(size_t bytes, uint32_t samplingIntervalMs)
{
    sim::ScenarioStream analyzer(BusyScenario(), AnalyzerConfig());
    if (samplingIntervalMs != 0)
        analyzer.Command(SamplingIntervalCommand(samplingIntervalMs));
    analyzer.Command(TerminationCommand(kCc1, kTerminationNone));
    analyzer.Command(TerminationCommand(kCc2, kTerminationNone));
    std::vector<uint8_t> stream(bytes);
    size_t got = 0;
    while (got < bytes) {
        const size_t n = analyzer.Read(std::span(stream).subspan(got, std::min(bytes - got, sim::kMaxTransferBytes)));
        if (n == 0)
            break;
        got += n;
    }
    stream.resize(got);
    return stream;
}

// Waits for another thread to bring about `condition`. The deadline only
// keeps a broken build from hanging; what a test checks is the state.
template <class F>
bool Eventually(F&& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace kovaro::test
