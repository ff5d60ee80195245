// Feeds arbitrary bytes through the record-file loader: whatever a file holds,
// loading must neither crash nor read outside what it was given.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/capture_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An in-memory file keeps the loader's real file path without touching the disk.
    const int fd = memfd_create("kovaro-fuzz", 0);
    if (fd < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    kovaro::CCaptureStore store;
    store.ApplyLimits(50, 200, true, true);
    store.Load("/proc/self/fd/" + std::to_string(fd));
    for (size_t i = 0; i < store.PacketCount(); ++i)
        if (store.PacketAt(i)->msgByteCount > kovaro::kMaxMsgBytes)
            __builtin_trap();
    close(fd);
    return 0;
}
