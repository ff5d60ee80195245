#pragma once
// Where a packet container keeps its bytes, in one pointer: a heap block of
// its own, kept for reuse when the container is cleared or refilled (as a
// packet being decoded is, reading after reading), or bytes in a capture
// store's arena that it only points at once the packet is stored.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace kovaro {

class ByteStorage {
public:
    ByteStorage() = default;
    ByteStorage(const ByteStorage&) = delete;
    ByteStorage& operator=(const ByteStorage&) = delete;
    ByteStorage(ByteStorage&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    ByteStorage& operator=(ByteStorage&& other) noexcept
    {
        if (this != &other) {
            Release();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }
    ~ByteStorage() { Release(); }

    uint8_t* data() const { return Owned() ? OwnedBlock() + kHeader : reinterpret_cast<uint8_t*>(bits_); }
    // Bytes of a block of its own, none when borrowed.
    size_t OwnedCapacity() const
    {
        if (!Owned())
            return 0;
        uint32_t capacity;
        std::memcpy(&capacity, OwnedBlock(), sizeof capacity);
        return capacity;
    }

    // Room for `count` bytes of its own, the former values gone; an owned
    // block large enough is kept.
    uint8_t* Reserve(size_t count)
    {
        if (count == 0 || OwnedCapacity() >= count)
            return data();
        Release();
        auto* block = static_cast<uint8_t*>(::operator new(kHeader + count));
        const auto capacity = uint32_t(count);
        std::memcpy(block, &capacity, sizeof capacity);
        bits_ = reinterpret_cast<uintptr_t>(block) | kOwnedTag;
        return block + kHeader;
    }
    // Points at `bytes` (arena storage, at an even address) and gives back
    // the block of its own.
    void Borrow(uint8_t* bytes)
    {
        Release();
        bits_ = reinterpret_cast<uintptr_t>(bytes);
    }
    // Forgets borrowed bytes; an owned block stays for reuse.
    void ForgetBorrowed()
    {
        if (!Owned())
            bits_ = 0;
    }
    void Release()
    {
        if (Owned())
            ::operator delete(OwnedBlock());
        bits_ = 0;
    }

    bool Owned() const { return bits_ & kOwnedTag; }

private:
    // Heap blocks are aligned, so their lowest address bit is free for the tag.
    static constexpr uintptr_t kOwnedTag = 1;
    static constexpr size_t kHeader = alignof(std::max_align_t);

    uint8_t* OwnedBlock() const { return reinterpret_cast<uint8_t*>(bits_ & ~kOwnedTag); }

    uintptr_t bits_ = 0;
};

}  // namespace kovaro
