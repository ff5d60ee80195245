#pragma once
// A packet's message bytes: read as the whole buffer a message may fill
// (kMaxMsgBytes, zero past the bytes held), held in no more room than the
// bytes assembled, and up to kInlineBytes (a control message and its CRC)
// in place of the pointer. Writing through the mutable accessors takes the
// whole buffer, as packets built by hand do; decoding assigns only what it
// found.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kovaro {

// 2-byte header, 2-byte extended header, 260 data bytes and the 4-byte CRC.
inline constexpr int kMaxMsgBytes = 268;

class MessageBytes {
public:
    static constexpr size_t kInlineBytes = sizeof(uint8_t*);

    MessageBytes() = default;
    MessageBytes(const MessageBytes& other) { assign(other.data(), other.Held()); }
    MessageBytes(MessageBytes&& other) noexcept : held_(other.held_)
    {
        std::copy_n(other.store_, sizeof store_, store_);
        other.held_ = 0;
    }
    MessageBytes& operator=(const MessageBytes& other)
    {
        if (this != &other)
            assign(other.data(), other.Held());
        return *this;
    }
    MessageBytes& operator=(MessageBytes&& other) noexcept
    {
        if (this != &other) {
            clear();
            std::copy_n(other.store_, sizeof store_, store_);
            held_ = std::exchange(other.held_, 0);
        }
        return *this;
    }
    ~MessageBytes() { clear(); }

    static constexpr size_t size() { return kMaxMsgBytes; }
    // Bytes stored; the ones after them read as zero. data() may be read
    // this far, or the whole buffer when nothing is held.
    size_t Held() const { return held_; }
    // Heap bytes held.
    size_t capacity() const { return OnHeap() ? held_ : 0; }

    uint8_t operator[](size_t i) const { return i < held_ ? Bytes()[i] : 0; }
    const uint8_t* data() const { return held_ ? Bytes() : kZeros.data(); }
    const uint8_t* begin() const { return data(); }

    uint8_t& operator[](size_t i) { return Whole()[i]; }
    uint8_t* data() { return Whole(); }
    uint8_t* begin() { return Whole(); }
    uint8_t* end() { return Whole() + kMaxMsgBytes; }
    uint8_t& back() { return Whole()[kMaxMsgBytes - 1]; }

    // Holds the first `count` bytes at `from`; the rest read as zero.
    void assign(const uint8_t* from, size_t count)
    {
        count = std::min<size_t>(count, kMaxMsgBytes);
        uint8_t* to = Reserve(count);
        std::copy_n(from, count, to);
    }
    void clear()
    {
        if (OnHeap())
            delete[] Pointer();
        held_ = 0;
    }

    friend bool operator==(const MessageBytes& a, const MessageBytes& b)
    {
        for (size_t i = 0; i < kMaxMsgBytes; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

private:
    bool OnHeap() const { return held_ > kInlineBytes; }
    uint8_t* Pointer() const
    {
        uint8_t* p;
        std::memcpy(&p, store_, sizeof p);
        return p;
    }
    const uint8_t* Bytes() const { return OnHeap() ? Pointer() : store_; }
    // Room for `count` bytes, their former values gone.
    uint8_t* Reserve(size_t count)
    {
        if (count == held_)
            return const_cast<uint8_t*>(Bytes());
        clear();
        if (count <= kInlineBytes) {
            held_ = uint16_t(count);
            return store_;
        }
        uint8_t* p = new uint8_t[count];
        std::memcpy(store_, &p, sizeof p);
        held_ = uint16_t(count);
        return p;
    }
    uint8_t* Whole()
    {
        if (held_ < kMaxMsgBytes) {
            std::array<uint8_t, kMaxMsgBytes> whole{};
            std::copy_n(Bytes(), held_, whole.begin());
            assign(whole.data(), kMaxMsgBytes);
        }
        return Pointer();
    }

    static constexpr std::array<uint8_t, kMaxMsgBytes> kZeros{};

    // The bytes themselves up to kInlineBytes, else the pointer to them.
    alignas(uint8_t*) uint8_t store_[kInlineBytes]{};
    uint16_t held_ = 0;
};

}  // namespace kovaro
