#include "export/file_job.h"

namespace kovaro {

int32_t PercentOf(uint64_t done, uint64_t total) { return total == 0 ? 0 : int32_t(done * 100 / total); }

CFileWorker::~CFileWorker()
{
    control_.RequestAbort();
    if (thread_.joinable())
        thread_.join();
}

bool CFileWorker::Start(Job job)
{
    if (busy_)
        return false;
    control_.abortRequest_.store(false, std::memory_order_relaxed);
    control_.finished_.store(false, std::memory_order_relaxed);
    control_.failed_.store(false, std::memory_order_relaxed);
    control_.progress_.store(0, std::memory_order_relaxed);
    thread_ = std::thread([this, job = std::move(job)] {
        control_.running_.store(true, std::memory_order_release);
        const JobResult result = job(control_);
        control_.result_.store(result, std::memory_order_release);
        control_.failed_.store(result != JobResult::kSuccess, std::memory_order_release);
        control_.running_.store(false, std::memory_order_release);
        control_.finished_.store(true, std::memory_order_release);
    });
    busy_ = true;
    return true;
}

std::optional<JobResult> CFileWorker::Collect()
{
    if (!busy_ || !control_.Finished())
        return std::nullopt;
    thread_.join();
    busy_ = false;
    control_.finished_.store(false, std::memory_order_relaxed);
    return control_.Result();
}

std::optional<JobResult> CFileWorker::AbortAndWait()
{
    if (!busy_)
        return std::nullopt;
    control_.RequestAbort();
    thread_.join();
    busy_ = false;
    control_.finished_.store(false, std::memory_order_relaxed);
    return control_.Result();
}

}  // namespace kovaro
