#pragma once
// Runs an export or stitch job the way the dialogs do: on a worker thread,
// polled for its progress, with Ctrl-C as the "Abort" button.
#include "export/file_job.h"
#include "export/job_texts.h"
#include "terminal_status.h"

namespace kovaro::cli {

// Exit status of a job that was interrupted by the user (128 + SIGINT).
inline constexpr int kExitAborted = 130;

// Shows the job's progress on stderr when it is a terminal. While the job
// runs, Ctrl-C requests an abort instead of ending the process, so the
// output file is closed with what was written so far.
JobResult RunFileJob(CFileWorker::Job job, const JobTexts& texts, TerminalStatus& status);

// 0 for success, kExitAborted for an abort, 1 for every other failure.
int ExitStatusOf(JobResult result);

// One line on stderr that says what went wrong, naming the file concerned.
void ReportJobFailure(JobResult result, const JobTexts& texts, const std::string& input, const std::string& output);

}  // namespace kovaro::cli
