#pragma once
// Append-only storage for the bytes of stored packets: blocks of a fixed size
// taken as they fill, never moved, given back all at once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kovaro {

class ByteArena {
public:
    static constexpr size_t kBlockBytes = 8192;

    // Room for `count` bytes at an even address (a ByteStorage's tag bit stays
    // clear), valid until the arena is cleared.
    uint8_t* Take(size_t count)
    {
        count = (count + 1) & ~size_t(1);
        if (count > kBlockBytes) {
            // A block of its own, behind the one being filled.
            heapBytes_ += count;
            auto at = blocks_.empty() ? blocks_.end() : blocks_.end() - 1;
            return blocks_.insert(at, std::make_unique_for_overwrite<uint8_t[]>(count))->get();
        }
        if (used_ + count > kBlockBytes) {
            blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kBlockBytes));
            heapBytes_ += kBlockBytes;
            used_ = 0;
        }
        uint8_t* at = blocks_.back().get() + used_;
        used_ += count;
        return at;
    }
    // A copy of `count` bytes at `from`, as Take places it.
    uint8_t* Copy(const uint8_t* from, size_t count)
    {
        uint8_t* to = Take(count);
        std::memcpy(to, from, count);
        return to;
    }
    // Bytes taken from the heap.
    size_t HeapBytes() const { return heapBytes_; }

private:
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    size_t used_ = kBlockBytes;
    size_t heapBytes_ = 0;
};

}  // namespace kovaro
