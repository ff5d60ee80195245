#pragma once
// An engine recording a simulated analyzer into a fresh folder.
#include <gtest/gtest.h>

#include <memory>

#include "capture/kv_doc.h"
#include "capture/record_file_header.h"
#include "device/capture_engine.h"
#include "fake_capture_host.h"
#include "simulated_analyzer.h"
#include "tests/capture/record_file_test_dir.h"

namespace kovaro::test {

inline constexpr size_t kLeadingBytes = 128;

class CaptureEngineTest : public RecordFileTest {
protected:
    void SetUp() override
    {
        RecordFileTest::SetUp();
        StartEngine(QuickDevice());
    }
    void TearDown() override
    {
        engine.reset();
        link.reset();
        RecordFileTest::TearDown();
    }

    void StartEngine(SimulatedDevice device)
    {
        engine.reset();
        link = MakeLink(std::move(device));
        link->SetDeliveryLimit(0);
        engine = std::make_unique<CaptureEngine>(*link, doc, host);
        RecordSettings& s = engine->Settings();
        s.folder = dir_.string();
        s.doNotAskAgain = true;
        s.samplingIntervalMs = AnalyzerConfig().samplingIntervalMs;
        engine->Start();
    }

    // Tick until the analyzer is open, then Run.
    void StartRecording()
    {
        engine->Tick();
        ASSERT_TRUE(link->IsOpen());
        ASSERT_TRUE(engine->Run());
        ASSERT_TRUE(engine->Recording());
    }

    // Lets the analyzer hand over `total` bytes in all and waits until the
    // reader has dealt with every one of them (it waits for more then).
    void DeliverUpTo(uint64_t total)
    {
        link->SetDeliveryLimit(total);
        ASSERT_TRUE(Eventually([&] { return link->DeliveredBytes() == total / 64 * 64 && link->ReadWaiting(); }));
    }

    void StopAndWait()
    {
        engine->Stop();
        ASSERT_TRUE(Eventually([&] { return !engine->Recording(); }));
    }

    std::vector<uint8_t> StreamOf(const std::filesystem::path& path) const
    {
        std::vector<uint8_t> all = ReadAll(path);
        if (all.size() < kLeadingBytes)
            return {};
        return std::vector<uint8_t>(all.begin() + kLeadingBytes, all.end());
    }

    std::filesystem::path File(const char* name) const { return dir_ / name; }

    FakeCaptureHost host;
    CKvDoc doc;
    std::unique_ptr<SimulatedLink> link;
    std::unique_ptr<CaptureEngine> engine;
};

}  // namespace kovaro::test
