#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

namespace kovaro::fuzz {

MemoryFile::MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("kovaro-fuzz", 0))
{
    if (fd_ < 0)
        return;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd_, data + written, size - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile()
{
    if (fd_ >= 0)
        close(fd_);
}

}  // namespace kovaro::fuzz
