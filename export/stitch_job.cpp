#include "export/stitch_job.h"

#include "export/file_copy.h"

namespace kovaro {
namespace {

std::optional<uint64_t> SizeOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    return uint64_t(size);
}

}  // namespace

JobResult RunStitch(const StitchJob& job, JobControl& control)
{
    std::vector<std::filesystem::path> inputs{job.base};
    inputs.insert(inputs.end(), job.follow.begin(), job.follow.end());
    uint64_t total = 0;
    for (const std::filesystem::path& input : inputs) {
        const std::optional<uint64_t> size = SizeOf(input);
        if (!size)
            return JobResult::kCannotOpenInput;
        if (SameFile(job.output, input))
            return JobResult::kOutputIsInput;
        total += *size;
    }

    CopyTarget target;
    if (!target.Create(job.output))
        return JobResult::kCannotCreateOutput;
    uint64_t copied = 0;
    std::vector<char> buffer;
    const auto onChunk = [&] { control.SetProgress(PercentOf(copied, total)); };
    for (const std::filesystem::path& input : inputs) {
        CopySource source;
        if (!source.Open(input)) {
            target.Close();
            return JobResult::kCannotOpenInput;
        }
        const CopyEnd end = CopyChunks(source, target, buffer, control, copied, onChunk);
        if (end == CopyEnd::kWriteFailed) {
            target.Close();
            return JobResult::kWriteFailed;
        }
        // An abort seen after the very last chunk changes nothing: the file is whole.
        if (end == CopyEnd::kAborted && copied != total) {
            target.Close();
            return JobResult::kAborted;
        }
    }
    if (!target.Close())
        return JobResult::kWriteFailed;
    if (copied != total)
        return JobResult::kCopyIncomplete;
    control.SetProgress(100);
    return JobResult::kSuccess;
}

}  // namespace kovaro
