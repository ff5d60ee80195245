#include "file_job_runner.h"

#include "interrupts.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kovaro::cli {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);

}  // namespace

JobResult RunFileJob(CFileWorker::Job job, const JobTexts& texts, TerminalStatus& status)
{
    InterruptGuard interrupts;
    CFileWorker worker;
    worker.Start(std::move(job));
    int32_t shown = -1;
    for (;;) {
        if (InterruptGuard::Raised())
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
