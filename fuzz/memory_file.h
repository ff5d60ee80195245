#pragma once
// The fuzz input as a file the loader opens by path, kept in memory so that a
// run of millions of inputs never touches the disk.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kovaro::fuzz {

class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Empty when the file could not be made.
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace kovaro::fuzz
