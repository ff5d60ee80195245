#pragma once
// The worker of a file dialog (export, stitching) as its one-second timer
// sees it: the progress text while it runs, and how the dialog ends once the
// worker has finished.
#include <optional>
#include <string>

#include "export/file_job.h"
#include "export/job_texts.h"

namespace kovaro {

class DialogJob {
public:
    explicit DialogJob(const JobTexts& texts) : texts_(texts) {}

    // False, and nothing started, while an earlier job runs.
    bool Start(CFileWorker::Job job);
    bool Running() const { return worker_.Busy(); }
    void Abort() { worker_.RequestAbort(); }
    // The dialog goes: a running job is stopped and waited for.
    void Close();

    // Once a second: none while the job runs (the status shows its
    // progress), the completion once it has ended. An automatic job ends
    // without a message.
    std::optional<JobCompletion> Tick(bool automatic = false);
    const std::string& StatusText() const { return status_; }
    std::optional<JobResult> LastResult() const { return lastResult_; }

private:
    const JobTexts& texts_;
    CFileWorker worker_;
    std::string status_;
    std::optional<JobResult> lastResult_;
};

}  // namespace kovaro
