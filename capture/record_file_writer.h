#pragma once
// Writes the record file of a recording: the two leading information blocks,
// the analyzer stream as received, and the final header when the file is done.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "capture/info_block.h"
#include "capture/vbus_info.h"

namespace kovaro {

// What the finished header says about the analyzer that made the recording.
struct RecordDeviceInfo {
    uint16_t firmwareVersion = 0;
    SerialBytes serial{};
};

// What Create does with a file that is already there: the application's
// recordings replace it; the command line keeps earlier recordings unless
// told otherwise.
enum class CreateMode { kReplace, kKeepExisting };

// Used by the reader thread only, except StreamBytes(), which the status bar
// may read at any time. Writes go straight to the operating system, so the
// store can decode the file while it grows.
class CRecordFileWriter {
public:
    CRecordFileWriter() = default;
    CRecordFileWriter(const CRecordFileWriter&) = delete;
    CRecordFileWriter& operator=(const CRecordFileWriter&) = delete;
    ~CRecordFileWriter();

    // Finishes an open file first, then creates (or truncates) `path` and writes
    // the placeholder header and the calibration block. False when the file
    // cannot be created (with kKeepExisting also when it exists) or its
    // leading blocks cannot be written.
    bool Create(const std::filesystem::path& path, const CalRatios& ratios,
                const RecordDeviceInfo& device, CreateMode mode = CreateMode::kReplace);

    // Writes one buffer from the analyzer whole; its bytes count as stream
    // bytes. False when no file is open or not every byte was written (the
    // count then holds what did reach the file).
    bool Append(std::span<const uint8_t> bytes);

    // Writes the final header over the placeholder, flushes and closes. False
    // when no file was open or the header could not be written or flushed.
    bool Finish();

    bool IsOpen() const { return fd_ >= 0; }

    // The system's error number of the last operation that failed (EEXIST for
    // a file kept by kKeepExisting, ENOSPC for a full disk); 0 before any.
    int LastError() const { return lastError_; }

    // Stream bytes of the current (or last finished) file; reset by Create.
    uint64_t StreamBytes() const { return streamBytes_.load(std::memory_order_relaxed); }

    // The open file's size as the file system reports it; none when closed or unknown.
    std::optional<uint64_t> CurrentSize() const;

private:
    bool Failed();

    int fd_ = -1;
    int lastError_ = 0;
    std::atomic<uint64_t> streamBytes_{0};
    RecordDeviceInfo device_;
};

// The size limit is reached only when the file is strictly larger than the
// limit in decimal megabytes.
bool SizeLimitReached(uint64_t fileSize, uint32_t maxFileSizeMb);

// Appends trailer blocks to the end of an existing record file (saving
// markers). False when the file does not exist or a block cannot be written.
bool AppendInfoBlocks(const std::filesystem::path& path, std::span<const InfoBlock> blocks);

}  // namespace kovaro
