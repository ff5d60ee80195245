#include "export/kvr_export.h"

#include <algorithm>
#include <vector>

#include "capture/block.h"
#include "capture/edge_stream.h"
#include "export/file_copy.h"

namespace kovaro {

namespace {

// Calls `take` with the first packet of each line met walking the packets
// from index `i` by `step` (+1 or -1; below index 0 the index wraps past the
// end and the walk stops), as long as `within` holds for them.
template <class Within, class Take>
void ForFirstPacketOfEachLine(const CCaptureStore& store, size_t i, int step, Within within, Take take)
{
    bool lineSeen[2] = {false, false};
    for (; i < store.PacketCount() && !(lineSeen[0] && lineSeen[1]); i += size_t(step)) {
        const CCCPacket& q = *store.PacketAt(i);
        if (!within(q))
            break;
        bool& seen = lineSeen[q.channel & 1];
        if (!seen)
            take(q);
        seen = true;
    }
}

}  // namespace

std::optional<ByteSpan> KvrSliceBytes(const CCaptureStore& store, const ExportRange& range)
{
    size_t toIndex = 0;
    const CVbusInfo* s2 = store.SampleAtTime(range.end);
    const CCCPacket* p2 = store.PacketAtTime(range.end, &toIndex);
    if (!s2 && !p2)
        return std::nullopt;
    uint64_t last = 0;
    if (s2)
        last = s2->fileOffset + kBlockSize - 1;
    if (p2)
        last = std::max(last, p2->lastByteOffset);

    size_t fromIndex = 0;
    size_t sampleIndex = 0;
    const CVbusInfo* s = store.SampleAtTime(range.start, &sampleIndex);
    const CCCPacket* p = store.PacketAtTime(range.start, &fromIndex);
    if (s && p) {
        // The reader drops packets before the capture's first sample, and the
        // slice's packets are timed afresh, maybe a little earlier than here.
        const int64_t latest =
            store.DisplayTime(p->relTimeUs) - int64_t(EdgeStream::MaxRetimingShiftUs(p->tickDivisor));
        while (sampleIndex > 0 && store.DisplayTime(s->relTimeUs) > latest)
            s = store.SampleAt(--sampleIndex);
        if (store.DisplayTime(s->relTimeUs) > latest)
            s = nullptr;  // from the top of the file
    }
    uint64_t first = 0;
    if (s) {
        first = p ? std::min(s->fileOffset, p->firstBlockOffset) : s->fileOffset;
        // A reader of the slice times each line only from a block numbered 0.
        ForFirstPacketOfEachLine(
            store, fromIndex, 1, [&](const CCCPacket& q) { return q.firstBlockOffset <= last; },
            [&](const CCCPacket& q) { first = std::min(first, q.resumeBlockOffset); });
    }
    // And it hands a packet over only at the block that ends it.
    if (p2) {
        ForFirstPacketOfEachLine(
            store, toIndex, -1, [&](const CCCPacket& q) { return q.lastByteOffset >= first; },
            [&](const CCCPacket& q) { last = std::max(last, q.closeBlockOffset + kBlockSize - 1); });
    }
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
