// Feeds arbitrary bytes through the record-file loader: whatever a file holds,
// loading must neither crash nor read outside what it was given.
#include <cstddef>
#include <cstdint>

#include "capture/capture_store.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kovaro::fuzz::MemoryFile file(data, size);
    if (file.Path().empty())
        return 0;
    kovaro::CCaptureStore store;
    store.ApplyLimits(50, 200, true, true);
    store.Load(file.Path());
    for (size_t i = 0; i < store.PacketCount(); ++i)
        if (store.PacketAt(i)->msgByteCount > kovaro::kMaxMsgBytes)
            __builtin_trap();
    return 0;
}
