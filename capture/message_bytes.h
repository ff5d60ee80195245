#pragma once
// A packet's message bytes: read as the whole buffer a message may fill
// (kMaxMsgBytes, zero past the bytes held), held in no more room than the
// bytes assembled. Writing through the mutable accessors takes the whole
// buffer, as packets built by hand do; decoding assigns only what it found.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kovaro {

// 2-byte header, 2-byte extended header, 260 data bytes and the 4-byte CRC.
inline constexpr int kMaxMsgBytes = 268;

class MessageBytes {
public:
    MessageBytes() = default;
    MessageBytes(const MessageBytes& other) { assign(other.begin(), other.Held()); }
    MessageBytes(MessageBytes&&) noexcept = default;
    MessageBytes& operator=(const MessageBytes& other)
    {
        if (this != &other)
            assign(other.begin(), other.Held());
        return *this;
    }
    MessageBytes& operator=(MessageBytes&&) noexcept = default;

    static constexpr size_t size() { return kMaxMsgBytes; }
    // Bytes stored; the ones after them read as zero. data() may be read
    // this far, or the whole buffer when nothing is held.
    size_t Held() const { return held_; }
    size_t capacity() const { return held_; }

    uint8_t operator[](size_t i) const { return i < held_ ? data_[i] : 0; }
    const uint8_t* data() const { return held_ ? data_.get() : kZeros.data(); }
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
        if (count != held_)
            data_ = count ? std::make_unique_for_overwrite<uint8_t[]>(count) : nullptr;
        held_ = uint16_t(count);
        std::copy_n(from, count, data_.get());
    }
    void clear()
    {
        data_.reset();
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
    uint8_t* Whole()
    {
        if (held_ < kMaxMsgBytes) {
            auto whole = std::make_unique<uint8_t[]>(kMaxMsgBytes);
            std::copy_n(data_.get(), held_, whole.get());
            data_ = std::move(whole);
            held_ = kMaxMsgBytes;
        }
        return data_.get();
    }

    static constexpr std::array<uint8_t, kMaxMsgBytes> kZeros{};

    std::unique_ptr<uint8_t[]> data_;
    uint16_t held_ = 0;
};

}  // namespace kovaro
