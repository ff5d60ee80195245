#pragma once
// The pulses of one packet: what the edge stream records while a packet is
// open and bit extraction reads, in storage for the most a packet may hold.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace kovaro {

// Pulse classes of an edge entry (low three bits of `pulseClass`).
enum PulseClass : uint8_t {
    kPulseGlitch = 0,
    kPulseHalf = 1,
    kPulseFull = 2,
    kPulseAmbiguous = 3,
    kPulseTooLong = 4,
    kPulseResolvedHalf = 5,
    kPulseResolvedFull = 6,
};

// Half-bit pairing marks (bits 3-5 of `pulseClass`).
enum PairMark : uint8_t {
    kMarkNone = 0,
    kMarkZeroBit = 1,
    kMarkFirstHalf = 2,
    kMarkSecondHalf = 3,
    kMarkRejected = 7,
};

inline constexpr uint16_t kNoBit = 0xFFFF;

// One pulse: the time between two consecutive edges of a packet.
// Trivial on purpose: edge storage is taken uninitialised, since every entry
// is written whole when its edge arrives.
struct EdgeEntry {
    uint8_t width;       // ticks since the previous edge (low 8 bits)
    uint8_t pulseClass;  // class in bits 0-2, pairing mark in bits 3-5
    uint16_t bitIndex;

    uint8_t Class() const { return pulseClass & 0x07; }
    uint8_t Mark() const { return (pulseClass >> 3) & 0x07; }
    void SetClass(uint8_t c) { pulseClass = uint8_t((pulseClass & ~0x07) | (c & 0x07)); }
    void SetMark(uint8_t m) { pulseClass = uint8_t((pulseClass & ~0x38) | ((m & 0x07) << 3)); }
};

static_assert(sizeof(EdgeEntry) == 4);

// Writes an entry with one store: its fields are bytes, and byte stores are
// slower and may alias anything.
inline void StoreEntry(EdgeEntry& e, uint8_t width, uint8_t pulseClass, uint16_t bitIndex)
{
    const uint32_t packed = uint32_t(width) | uint32_t(pulseClass) << 8 | uint32_t(bitIndex) << 16;
    std::memcpy(&e, &packed, sizeof packed);
}

inline constexpr int kMaxEdgeEntries = 5000;

// Storage for kMaxEdgeEntries entries, taken on the first append and given
// back once the packet is decoded.
class EdgeBuffer {
public:
    EdgeBuffer() = default;
    EdgeBuffer(EdgeBuffer&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    EdgeBuffer& operator=(EdgeBuffer&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    EdgeBuffer(const EdgeBuffer& other) : size_(other.size_)
    {
        if (other.data_) {
            Allocate();
            std::copy(other.data_.get(), other.data_.get() + size_, data_.get());
        }
    }
    EdgeBuffer& operator=(const EdgeBuffer& other)
    {
        if (this != &other)
            *this = EdgeBuffer(other);
        return *this;
    }

    bool empty() const { return size_ == 0; }
    int32_t size() const { return size_; }
    size_t capacity() const { return data_ ? size_t(kMaxEdgeEntries) : 0; }

    EdgeEntry* data() { return data_.get(); }
    const EdgeEntry* data() const { return data_.get(); }
    EdgeEntry& operator[](size_t i) { return data_[i]; }
    const EdgeEntry& operator[](size_t i) const { return data_[i]; }
    EdgeEntry& back() { return data_[size_t(size_ - 1)]; }
    EdgeEntry* begin() { return data_.get(); }
    EdgeEntry* end() { return data_.get() + size_; }

    void Allocate() { data_ = std::make_unique_for_overwrite<EdgeEntry[]>(kMaxEdgeEntries); }
    // Appends while there is room; false for an entry beyond the capacity.
    bool push_back(const EdgeEntry& e)
    {
        if (!data_)
            Allocate();
        if (size_ >= kMaxEdgeEntries)
            return false;
        data_[size_t(size_++)] = e;
        return true;
    }
    void resize(int32_t size) { size_ = size < 0 ? 0 : (size > kMaxEdgeEntries ? kMaxEdgeEntries : size); }
    void clear() { size_ = 0; }

private:
    std::unique_ptr<EdgeEntry[]> data_;
    int32_t size_ = 0;
};

}  // namespace kovaro
