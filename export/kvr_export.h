#pragma once
// Record-file export: the bytes of the record file that cover a range, as a
// record file of its own. Blocks are copied as they are, so the slice decodes
// to the same samples and packets the range showed.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "capture/capture_store.h"
#include "export/export_range.h"
#include "export/file_job.h"

namespace kovaro {

// Inclusive byte offsets in the record file.
struct ByteSpan {
    uint64_t first = 0;
    uint64_t last = 0;

    uint64_t Size() const { return last - first + 1; }
    friend bool operator==(const ByteSpan&, const ByteSpan&) = default;
};

// From the block of the last sample or packet at or before the range start
// (byte 0 when no sample lies there, which takes the file's leading
// information blocks along) to the end of the last sample block or packet at
// or before the range end. So that the slice decodes the packets at both
// ends whole, the start moves back to the resume block of each line's first
// packet and to a sample early enough for it, and the end on to the block that
// ended each line's last packet. None when no record lies at or before the end.
std::optional<ByteSpan> KvrSliceBytes(const CCaptureStore& store, const ExportRange& range);

// Copies the slice from the store's record file into `output` (created or
// truncated) in chunks of 1 MB. The progress is the share of the slice
// copied; an abort leaves the bytes copied so far. A range without records
// writes an empty file.
JobResult WriteKvrExport(const std::filesystem::path& recordFile, const std::optional<ByteSpan>& slice,
                         const std::filesystem::path& output, JobControl& job);

}  // namespace kovaro
