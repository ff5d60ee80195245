#pragma once
// Byte copies between files through one 1 MB buffer, with the progress and
// abort checks of a file job after every chunk.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "export/file_job.h"

namespace kovaro {

inline constexpr size_t kCopyChunkBytes = 1048576;

// Files opened for copying: unbuffered, since every transfer is a whole chunk.
class CopySource {
public:
    bool Open(const std::filesystem::path& path);
    bool Seek(uint64_t offset);
    // Bytes read into the buffer, 0 at the end or on an error.
    size_t Read(char* buffer, size_t size);

private:
    std::ifstream in_;
};

class CopyTarget {
public:
    // Creates the file or truncates an existing one.
    bool Create(const std::filesystem::path& path);
    bool Write(const char* bytes, size_t size);
    // Flushes and closes; false when the bytes did not all reach the file.
    bool Close();

private:
    std::ofstream out_;
};

enum class CopyEnd { kDone, kAborted, kSourceEnded, kWriteFailed };

// Copies up to `limit` bytes (all that is left when no limit is given).
// After each chunk `copied` grows by its size, `onChunk` runs, and the copy
// stops when an abort is requested.
CopyEnd CopyChunks(CopySource& source, CopyTarget& target, std::vector<char>& buffer, const JobControl& job,
                   uint64_t& copied, const std::function<void()>& onChunk,
                   std::optional<uint64_t> limit = std::nullopt);

// Whether writing `output` would overwrite `input` (the same file under any name).
bool SameFile(const std::filesystem::path& output, const std::filesystem::path& input);

}  // namespace kovaro
