#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "device/simulated_link.h"
#include "simulated_analyzer.h"

namespace kovaro {
namespace {

// Keeps a view of the analyzer behind the link, for what it was told.
struct Rig {
    explicit Rig(SimulatedDevice device = test::QuickDevice())
    {
        auto stream = std::make_unique<sim::ScenarioStream>(test::BusyScenario(), test::AnalyzerConfig());
        analyzer = stream.get();
        link = std::make_unique<SimulatedLink>(std::move(stream), std::move(device));
    }
    sim::ScenarioStream* analyzer = nullptr;
    std::unique_ptr<SimulatedLink> link;
};

TEST(SimulatedLink, PollOpensIdentifiesAndConfigures)
{
    Rig rig(SimulatedDevice{"1.03", "0123456789ABCDEF01234567", 20});
    ASSERT_TRUE(rig.analyzer->Command(TerminationCommand(kCc1, kTerminationRd)));
    EXPECT_FALSE(rig.link->IsOpen());
    EXPECT_TRUE(rig.link->Poll(20));
    EXPECT_TRUE(rig.link->IsOpen());
    EXPECT_EQ(rig.link->Problem(), LinkProblem::kNone);
    EXPECT_EQ(rig.link->FwVersionText(), "1.03");
    EXPECT_EQ(rig.link->FwVersion(), 0x0103);
    EXPECT_EQ(rig.link->SerialText(), "0123456789ABCDEF01234567");
    const SerialBytes serial = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_EQ(rig.link->serialBytes(), serial);
    EXPECT_EQ(rig.analyzer->SamplingIntervalMs(), 20u);
    EXPECT_EQ(rig.analyzer->Termination(kCc1), kTerminationNone);
    EXPECT_EQ(rig.analyzer->Termination(kCc2), kTerminationNone);
    EXPECT_EQ(rig.link->Termination(kCc1), kTerminationNone);
}

TEST(SimulatedLink, IntervalZeroIsNotSent)
{
    Rig rig;
    ASSERT_TRUE(rig.link->Poll(0));
    EXPECT_EQ(rig.analyzer->SamplingIntervalMs(), test::AnalyzerConfig().samplingIntervalMs);
}

TEST(SimulatedLink, OldFirmwareIsRefusedAndStaysRefusedUntilUnplugged)
{
    Rig rig(SimulatedDevice{"0.92", "0123456789ABCDEF01234567", 20});
    EXPECT_FALSE(rig.link->Poll(10));
    EXPECT_FALSE(rig.link->IsOpen());
    EXPECT_TRUE(rig.link->FwRefused());
    EXPECT_EQ(rig.link->FwVersion(), 0x0092);
    EXPECT_EQ(rig.link->FwVersionText(), "0.92");  // kept for the About box
    EXPECT_EQ(rig.link->Problem(), LinkProblem::kFirmwareRefused);
    // Configuration never reached the analyzer.
    EXPECT_EQ(rig.analyzer->SamplingIntervalMs(), test::AnalyzerConfig().samplingIntervalMs);

    EXPECT_FALSE(rig.link->Poll(10));
    EXPECT_TRUE(rig.link->FwRefused());
    EXPECT_EQ(rig.link->FwVersionText(), "0.92");

    rig.link->Unplug();
    EXPECT_FALSE(rig.link->Poll(10));
    EXPECT_FALSE(rig.link->FwRefused());
    EXPECT_EQ(rig.link->FwVersionText(), "");
    EXPECT_EQ(rig.link->SerialText(), "");
    EXPECT_EQ(rig.link->FwVersion(), 0);
    EXPECT_EQ(rig.link->Problem(), LinkProblem::kNotFound);
}

TEST(SimulatedLink, ShortFirmwareTextOnAFirstConnectionIsRefused)
{
    Rig rig(SimulatedDevice{"1.0", "0123456789ABCDEF01234567", 20});
    EXPECT_FALSE(rig.link->Poll(10));
    EXPECT_EQ(rig.link->FwVersion(), 0);
    EXPECT_TRUE(rig.link->FwRefused());
}

TEST(SimulatedLink, UnplugClosesAtTheNextPollAndReplugReopens)
{
    Rig rig;
    ASSERT_TRUE(rig.link->Poll(10));
    EXPECT_TRUE(rig.link->Poll(10));
    rig.link->Unplug();
    std::vector<uint8_t> buffer(kMaxReadBytes);
    EXPECT_EQ(rig.link->Read(buffer), 0u);
    EXPECT_FALSE(rig.link->SetTermination(kCc1, kTerminationRd));
    EXPECT_FALSE(rig.link->Poll(10));
    EXPECT_FALSE(rig.link->IsOpen());
    rig.link->Replug();
    EXPECT_TRUE(rig.link->Poll(10));
    EXPECT_GT(rig.link->Read(buffer), 0u);
}

TEST(SimulatedLink, TerminationIsRecordedOnlyWhenTheAnalyzerTookIt)
{
    Rig rig;
    EXPECT_FALSE(rig.link->SetTermination(kCc1, kTerminationRd));  // nothing open
    EXPECT_EQ(rig.link->Termination(kCc1), kTerminationNone);
    ASSERT_TRUE(rig.link->Poll(10));
    EXPECT_TRUE(rig.link->SetTermination(kCc2, kTerminationRp3A0));
    EXPECT_EQ(rig.link->Termination(kCc2), kTerminationRp3A0);
    EXPECT_EQ(rig.analyzer->Termination(kCc2), kTerminationRp3A0);
    // A code the analyzer does not know is turned down and not recorded.
    EXPECT_FALSE(rig.link->SetTermination(kCc2, 9));
    EXPECT_EQ(rig.link->Termination(kCc2), kTerminationRp3A0);
}

TEST(SimulatedLink, CommandsFailWhileClosed)
{
    Rig rig;
    EXPECT_FALSE(rig.link->SendCommand(UpdateModeCommand()));
    EXPECT_FALSE(rig.analyzer->InUpdateMode());
    ASSERT_TRUE(rig.link->Poll(10));
    EXPECT_TRUE(rig.link->EnterUpdateMode());
    EXPECT_TRUE(rig.analyzer->InUpdateMode());
    rig.link->Close();
    EXPECT_FALSE(rig.link->IsOpen());
    EXPECT_FALSE(rig.link->SetSamplingInterval(10));
}

TEST(SimulatedLink, ReadsDeliverTheStreamInWholeBlocksUpToTheLimit)
{
    Rig rig;
    ASSERT_TRUE(rig.link->Poll(10));
    rig.link->SetDeliveryLimit(40000);
    std::vector<uint8_t> all;
    std::vector<uint8_t> buffer(kMaxReadBytes);
    while (const size_t n = rig.link->Read(buffer)) {
        EXPECT_EQ(n % 64, 0u);
        all.insert(all.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(n));
    }
    EXPECT_EQ(all.size(), 40000u / 64 * 64);
    EXPECT_EQ(rig.link->DeliveredBytes(), all.size());
    EXPECT_EQ(rig.link->EmptyReads(), 1u);
    EXPECT_EQ(all, test::ExpectedStream(all.size(), 10));
}

TEST(SimulatedLink, IdentifyLeavesTheAnalyzerAsItWas)
{
    Rig rig;
    ASSERT_TRUE(rig.analyzer->Command(TerminationCommand(kCc1, kTerminationRd)));
    EXPECT_TRUE(rig.link->Identify());
    EXPECT_FALSE(rig.link->IsOpen());
    EXPECT_EQ(rig.link->FwVersion(), 0x0103);
    EXPECT_EQ(rig.analyzer->Termination(kCc1), kTerminationRd);
}

TEST(LinkProblem, EveryProblemHasAText)
{
    for (LinkProblem p : {LinkProblem::kNoUsb, LinkProblem::kNotFound, LinkProblem::kNoPermission, LinkProblem::kBusy,
                          LinkProblem::kOpenFailed, LinkProblem::kFirmwareRefused})
        EXPECT_STRNE(LinkProblemText(p), "");
    EXPECT_STREQ(LinkProblemText(LinkProblem::kNone), "");
}

}  // namespace
}  // namespace kovaro

namespace kovaro {
namespace {

// Holds every read until the test lets it go, as a real-time scenario does
// until its next data is due.
class GatedSource : public sim::StreamSource {
public:
    size_t Read(std::span<uint8_t> buffer) override
    {
        std::unique_lock lock(mutex_);
        reading_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        std::fill(buffer.begin(), buffer.begin() + 64, uint8_t(0));
        return 64;
    }
    bool Command(std::span<const uint8_t>) override { return true; }
    void WaitUntilReading()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reading_; });
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reading_ = false;
    bool open_ = false;
};

TEST(SimulatedLink, NeitherAPollNorACommandWaitsForAReadInProgress)
{
    auto owned = std::make_unique<GatedSource>();
    GatedSource& source = *owned;
    SimulatedLink link(std::move(owned), test::QuickDevice());
    ASSERT_TRUE(link.Poll(0));
    std::thread reader([&] {
        std::vector<uint8_t> buffer(kMaxReadBytes);
        link.Read(buffer);
    });
    source.WaitUntilReading();
    // The tick polls while the reader is inside its read; before the
    // state had a lock of its own this waited for the read to end.
    auto poll = std::async(std::launch::async, [&] { return link.Poll(0); });
    const bool answered = poll.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // A command (a settings dialog's OK) reaches the analyzer while its
    // stream is pending, as on the real one.
    auto command = std::async(std::launch::async, [&] { return link.SetSamplingInterval(10); });
    const bool commanded = command.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    source.Release();
    reader.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(poll.get());
    EXPECT_TRUE(commanded);
    EXPECT_TRUE(command.get());
}

// A real-time scenario read over and over by the reader thread while the
// user-interface thread changes the analyzer's settings: every command gets
// through, and the analyzer's state is never touched by both at once.
TEST(SimulatedLink, CommandsInterleaveWithRealTimeReads)
{
    auto owned = std::make_unique<sim::ScenarioStream>(test::BusyScenario(), test::AnalyzerConfig(),
                                                       sim::Pacing::kRealTime);
    sim::ScenarioStream& analyzer = *owned;
    SimulatedLink link(std::move(owned), test::QuickDevice());
    ASSERT_TRUE(link.Poll(0));
    std::atomic<bool> stop = false;
    std::thread reader([&] {
        std::vector<uint8_t> buffer(kMaxReadBytes);
        while (!stop)
            link.Read(buffer);
    });
    bool accepted = true;
    for (int i = 0; i < 20; ++i)
        accepted = link.SetSamplingInterval(i % 2 ? 1 : 2) && accepted;
    stop = true;
    reader.join();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(analyzer.SamplingIntervalMs(), 1u);
}

}  // namespace
}  // namespace kovaro
