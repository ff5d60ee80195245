#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "export/file_job.h"
#include "export/job_texts.h"

namespace kovaro {
namespace {

JobResult WaitFor(CFileWorker& worker)
{
    for (;;) {
        if (std::optional<JobResult> result = worker.Collect())
            return *result;
        std::this_thread::yield();
    }
}

TEST(FileWorker, RunsTheJobOnItsOwnThreadAndHandsOverTheResult)
{
    CFileWorker worker;
    std::thread::id jobThread;
    ASSERT_TRUE(worker.Start([&](JobControl& control) {
        jobThread = std::this_thread::get_id();
        control.SetProgress(100);
        return JobResult::kSuccess;
    }));
    EXPECT_TRUE(worker.Busy());
    EXPECT_EQ(WaitFor(worker), JobResult::kSuccess);
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_FALSE(worker.Busy());
    EXPECT_FALSE(worker.Control().Failed());
    EXPECT_FALSE(worker.Control().Finished());  // taken by Collect
    EXPECT_FALSE(worker.Control().Running());
    EXPECT_EQ(worker.Control().Progress(), 100);
}

TEST(FileWorker, AFailedJobSetsTheFailedFlag)
{
    CFileWorker worker;
    ASSERT_TRUE(worker.Start([](JobControl&) { return JobResult::kCannotCreateOutput; }));
    EXPECT_EQ(WaitFor(worker), JobResult::kCannotCreateOutput);
    EXPECT_TRUE(worker.Control().Failed());
}

TEST(FileWorker, OneJobAtATimeAndTheNextStartsClean)
{
    CFileWorker worker;
    std::atomic<bool> release{false};
    ASSERT_TRUE(worker.Start([&](JobControl& control) {
        while (!release.load())
            std::this_thread::yield();
        control.SetProgress(40);
        return JobResult::kAborted;
    }));
    EXPECT_FALSE(worker.Start([](JobControl&) { return JobResult::kSuccess; }));
    EXPECT_FALSE(worker.Collect());
    worker.RequestAbort();
    release = true;
    EXPECT_EQ(WaitFor(worker), JobResult::kAborted);
    EXPECT_TRUE(worker.Control().Failed());

    bool sawAbort = true;
    ASSERT_TRUE(worker.Start([&](JobControl& control) {
        sawAbort = control.AbortRequested();
        return JobResult::kSuccess;
    }));
    EXPECT_EQ(worker.Control().Progress(), 0);
    EXPECT_EQ(WaitFor(worker), JobResult::kSuccess);
    EXPECT_FALSE(sawAbort);
    EXPECT_FALSE(worker.Control().Failed());
}

TEST(FileWorker, LeavingAsksTheJobToStopAndWaitsForIt)
{
    std::atomic<bool> stopped{false};
    {
        CFileWorker worker;
        ASSERT_TRUE(worker.Start([&](JobControl& control) {
            while (!control.AbortRequested())
                std::this_thread::yield();
            stopped = true;
            return JobResult::kAborted;
        }));
    }
    EXPECT_TRUE(stopped);
}

TEST(FileWorker, AbortAndWaitStopsTheJobAndFreesTheWorker)
{
    CFileWorker worker;
    EXPECT_FALSE(worker.AbortAndWait());
    ASSERT_TRUE(worker.Start([](JobControl& control) {
        while (!control.AbortRequested())
            std::this_thread::yield();
        return JobResult::kAborted;
    }));
    EXPECT_EQ(worker.AbortAndWait(), JobResult::kAborted);
    EXPECT_FALSE(worker.Busy());
    EXPECT_FALSE(worker.Control().Running());
    EXPECT_FALSE(worker.Collect());
    EXPECT_TRUE(worker.Start([](JobControl&) { return JobResult::kSuccess; }));
    EXPECT_EQ(WaitFor(worker), JobResult::kSuccess);
}

TEST(FileJobProgress, IsAShareInPercent)
{
    EXPECT_EQ(PercentOf(0, 0), 0);
    EXPECT_EQ(PercentOf(1, 3), 33);
    EXPECT_EQ(PercentOf(3, 3), 100);
    EXPECT_EQ(PercentOf(uint64_t(1) << 40, uint64_t(1) << 41), 50);
}

TEST(JobTexts, ProgressAndCompletion)
{
    EXPECT_EQ(ProgressText(kExportTexts, 42), "Exporting... 42%");
    EXPECT_EQ(ProgressText(kStitchTexts, 100), "Stitching... 100%");

    const JobCompletion done = CompletionOf(kExportTexts, false);
    EXPECT_EQ(done.statusText, "Export Completed.");
    EXPECT_EQ(done.message, "Export Completed.");
    EXPECT_TRUE(done.closeDialog);

    const JobCompletion aborted = CompletionOf(kStitchTexts, true);
    EXPECT_EQ(aborted.statusText, "");
    EXPECT_EQ(aborted.message, "Stitch Files Aborted.");
    EXPECT_FALSE(aborted.closeDialog);

    const JobCompletion automatic = CompletionOf(kExportTexts, true, true);
    EXPECT_EQ(automatic.message, "");
    EXPECT_TRUE(automatic.closeDialog);
}

}  // namespace
}  // namespace kovaro
