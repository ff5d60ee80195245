#include "app/dialog_job.h"

namespace kovaro {

bool DialogJob::Start(CFileWorker::Job job)
{
    if (!worker_.Start(std::move(job)))
        return false;
    // Shown at once rather than only after the first second.
    status_ = ProgressText(texts_, 0);
    return true;
}

void DialogJob::Close()
{
    if (const auto result = worker_.AbortAndWait())
        lastResult_ = *result;
}

std::optional<JobCompletion> DialogJob::Tick(bool automatic)
{
    const std::optional<JobResult> result = worker_.Collect();
    if (!result) {
        if (Running())
            status_ = ProgressText(texts_, worker_.Control().Progress());
        return std::nullopt;
    }
    lastResult_ = *result;
    JobCompletion completion = CompletionOf(texts_, *result != JobResult::kSuccess, automatic);
    status_ = completion.statusText;
    return completion;
}

}  // namespace kovaro
