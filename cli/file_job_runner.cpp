#include "file_job_runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace kovaro::cli {
namespace {

// Set from the signal handler, so it must be lock-free.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) { interrupted.store(true, std::memory_order_relaxed); }

constexpr auto kPollInterval = std::chrono::milliseconds(100);

// Ctrl-C becomes an abort request while the object lives.
class InterruptAsAbort {
public:
    InterruptAsAbort()
    {
        interrupted.store(false, std::memory_order_relaxed);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptAsAbort() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptAsAbort(const InterruptAsAbort&) = delete;
    InterruptAsAbort& operator=(const InterruptAsAbort&) = delete;

private:
    struct sigaction previous_ {};
};

}  // namespace

JobResult RunFileJob(CFileWorker::Job job, const JobTexts& texts, TerminalStatus& status)
{
    InterruptAsAbort guard;
    CFileWorker worker;
    worker.Start(std::move(job));
    int32_t shown = -1;
    for (;;) {
        if (interrupted.load(std::memory_order_relaxed))
            worker.RequestAbort();
        const int32_t progress = worker.Control().Progress();
        if (progress != shown) {
            status.ShowStatus(ProgressText(texts, progress));
            shown = progress;
        }
        if (const std::optional<JobResult> result = worker.Collect()) {
            if (*result == JobResult::kSuccess)
                status.ShowStatus(CompletionOf(texts, false).statusText);
            return *result;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

int ExitStatusOf(JobResult result)
{
    switch (result) {
    case JobResult::kSuccess:
        return 0;
    case JobResult::kAborted:
        return kExitAborted;
    default:
        return 1;
    }
}

void ReportJobFailure(JobResult result, const JobTexts& texts, const std::string& input, const std::string& output)
{
    const char* in = input.c_str();
    const char* out = output.c_str();
    switch (result) {
    case JobResult::kSuccess:
        return;
    case JobResult::kAborted:
        std::fprintf(stderr, "kovaro-cli: %s Interrupted; '%s' keeps what was written so far\n", texts.aborted, out);
        return;
    case JobResult::kCannotCreateOutput:
        std::fprintf(stderr, "kovaro-cli: %s Cannot create '%s'\n", texts.aborted, out);
        return;
    case JobResult::kCannotOpenInput:
        std::fprintf(stderr, "kovaro-cli: %s Cannot open '%s'\n", texts.aborted, in);
        return;
    case JobResult::kOutputIsInput:
        std::fprintf(stderr, "kovaro-cli: %s '%s' is one of the files to read; choose another output\n",
                     texts.aborted, out);
        return;
    case JobResult::kCopyIncomplete:
        std::fprintf(stderr, "kovaro-cli: %s '%s' changed or ended early while it was copied; '%s' is incomplete\n",
                     texts.aborted, in, out);
        return;
    case JobResult::kWriteFailed:
        std::fprintf(stderr, "kovaro-cli: %s Cannot write '%s' (is the disk full?)\n", texts.aborted, out);
        return;
    }
}

}  // namespace kovaro::cli
