#pragma once
// What the two leading blocks of a record file tell about it, for a summary
// without decoding the stream.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "capture/info_block.h"
#include "capture/vbus_info.h"

namespace kovaro {

enum class RecordHeaderState {
    kMissing,      // the file does not start with an information block (an extract, say)
    kPlaceholder,  // still being recorded, or the recording was interrupted
    kComplete,     // finished: the header carries the stream byte count
};

struct RecordFileSummary {
    RecordHeaderState header = RecordHeaderState::kMissing;
    std::optional<uint16_t> firmwareVersion;
    std::optional<SerialBytes> serial;
    std::optional<uint64_t> streamByteCount;
    // Unity unless the leading blocks carry ratios; later entries override earlier ones.
    CalRatios calRatios = kUnityCalRatios;
};

// Summarises the first bytes of a file (at most the two leading blocks are
// looked at; a block cut short is ignored).
RecordFileSummary SummarizeRecordFile(std::span<const uint8_t> leadingBytes);

// Reads and summarises the start of a file; none when it cannot be opened.
std::optional<RecordFileSummary> ReadRecordFileSummary(const std::filesystem::path& path);

}  // namespace kovaro
