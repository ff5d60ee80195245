#pragma once
// A long file job (export, stitching) on a worker thread of its own. The
// thread that starts it and the worker share only the flags below, each a
// single word with one writer, so neither side ever waits on a lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace kovaro {

// How a job ended. Everything but kSuccess counts as failed.
enum class JobResult : int {
    kSuccess,
    kAborted,
    kCannotCreateOutput,
    kCannotOpenInput,
    kOutputIsInput,  // writing would truncate a file the job still has to read
    kCopyIncomplete,  // the bytes copied differ from the input sizes (an input changed or ended early)
    kWriteFailed,    // the output took fewer bytes than it was given (disk full)
};

class JobControl {
public:
    // Written by the starting thread.
    void RequestAbort() { abortRequest_.store(true, std::memory_order_relaxed); }
    // Read by the worker.
    bool AbortRequested() const { return abortRequest_.load(std::memory_order_relaxed); }
    void SetProgress(int32_t percent) { progress_.store(percent, std::memory_order_relaxed); }

    int32_t Progress() const { return progress_.load(std::memory_order_relaxed); }
    bool Running() const { return running_.load(std::memory_order_acquire); }
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    JobResult Result() const { return result_.load(std::memory_order_acquire); }

private:
    friend class CFileWorker;

    std::atomic<bool> abortRequest_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int32_t> progress_{0};
    std::atomic<JobResult> result_{JobResult::kSuccess};
};

// Progress of `done` out of `total` in percent; 0 for an empty total.
int32_t PercentOf(uint64_t done, uint64_t total);

class CFileWorker {
public:
    using Job = std::function<JobResult(JobControl&)>;

    CFileWorker() = default;
    CFileWorker(const CFileWorker&) = delete;
    CFileWorker& operator=(const CFileWorker&) = delete;
    // A worker never outlives the state its job uses: leaving asks it to
    // stop and waits for it.
    ~CFileWorker();

    // Clears the abort request and the progress and runs the job on a new
    // thread. False, and nothing started, while an earlier job is not collected.
    bool Start(Job job);

    void RequestAbort() { control_.RequestAbort(); }
    // From Start until Collect has taken the result.
    bool Busy() const { return busy_; }
    const JobControl& Control() const { return control_; }

    // The polling side: once the worker has finished, joins it, clears busy
    // and finished and hands out the result; none while it still runs.
    std::optional<JobResult> Collect();
    // Closing a dialog while its job runs: asks the job to stop and waits for
    // it, so that nothing it uses goes first. None when no job was busy.
    std::optional<JobResult> AbortAndWait();

private:
    JobControl control_;
    std::thread thread_;
    bool busy_ = false;
};

}  // namespace kovaro
