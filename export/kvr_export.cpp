#include "export/kvr_export.h"

#include <algorithm>
#include <vector>

#include "capture/block.h"
#include "export/file_copy.h"

namespace kovaro {

std::optional<ByteSpan> KvrSliceBytes(const CCaptureStore& store, const ExportRange& range)
{
    const CVbusInfo* s = store.SampleAtTime(range.start);
    const CCCPacket* p = store.PacketAtTime(range.start);
    uint64_t first = 0;
    if (s)
        first = p ? std::min(s->fileOffset, p->firstBlockOffset) : s->fileOffset;

    const CVbusInfo* s2 = store.SampleAtTime(range.end);
    const CCCPacket* p2 = store.PacketAtTime(range.end);
    if (!s2 && !p2)
        return std::nullopt;
    uint64_t last = 0;
    if (s2)
        last = s2->fileOffset + kBlockSize - 1;
    if (p2)
        last = std::max(last, p2->lastByteOffset);
    if (last < first)
        return std::nullopt;
    return ByteSpan{first, last};
}

JobResult WriteKvrExport(const std::filesystem::path& recordFile, const std::optional<ByteSpan>& slice,
                         const std::filesystem::path& output, JobControl& job)
{
    if (SameFile(output, recordFile))
        return JobResult::kOutputIsInput;
    CopyTarget target;
    if (!target.Create(output))
        return JobResult::kCannotCreateOutput;
    CopySource source;
    if (!source.Open(recordFile))
        return JobResult::kCannotOpenInput;
    if (!slice)
        return target.Close() ? JobResult::kSuccess : JobResult::kWriteFailed;
    if (!source.Seek(slice->first))
        return JobResult::kCopyIncomplete;

    const uint64_t total = slice->Size();
    uint64_t copied = 0;
    std::vector<char> buffer;
    const CopyEnd end = CopyChunks(source, target, buffer, job, copied,
                                   [&] { job.SetProgress(PercentOf(copied, total)); }, total);
    const bool closed = target.Close();
    switch (end) {
    case CopyEnd::kAborted:
        // An abort seen after the very last chunk changes nothing: the slice is whole.
        if (copied != total)
            return JobResult::kAborted;
        break;
    case CopyEnd::kWriteFailed:
        return JobResult::kWriteFailed;
    case CopyEnd::kSourceEnded:
        return JobResult::kCopyIncomplete;
    case CopyEnd::kDone:
        break;
    }
    if (!closed)
        return JobResult::kWriteFailed;
    return copied == total ? JobResult::kSuccess : JobResult::kCopyIncomplete;
}

}  // namespace kovaro
