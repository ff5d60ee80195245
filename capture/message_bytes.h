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
#include <new>
#include <utility>

#include "capture/byte_arena.h"
#include "capture/byte_storage.h"

namespace kovaro {

// 2-byte header, 2-byte extended header, 260 data bytes and the 4-byte CRC.
inline constexpr int kMaxMsgBytes = 268;

class MessageBytes {
public:
    static constexpr size_t kInlineBytes = sizeof(ByteStorage);

    MessageBytes() {}
    MessageBytes(const MessageBytes& other) : MessageBytes() { assign(other.data(), other.Held()); }
    MessageBytes(MessageBytes&& other) noexcept : MessageBytes() { Take(other); }
    MessageBytes& operator=(const MessageBytes& other)
    {
        if (this != &other)
            assign(other.data(), other.Held());
        return *this;
    }
    MessageBytes& operator=(MessageBytes&& other) noexcept
    {
        if (this != &other) {
            ToInline();
            Take(other);
        }
        return *this;
    }
    ~MessageBytes() { ToInline(); }

    static constexpr size_t size() { return kMaxMsgBytes; }
    // Bytes stored; the ones after them read as zero. data() may be read
    // this far, or the whole buffer when nothing is held.
    size_t Held() const { return held_ & kCountMask; }
    // Heap bytes held of its own (none once stored in an arena).
    size_t capacity() const { return InBlock() ? block_.OwnedCapacity() : 0; }

    uint8_t operator[](size_t i) const { return i < Held() ? Bytes()[i] : 0; }
    const uint8_t* data() const { return Held() ? Bytes() : kZeros.data(); }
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
        uint8_t* to;
        if (InBlock() && (block_.Owned() || count > kInlineBytes)) {
            // An owned block is kept for the next message; a borrowed one is
            // left to the arena.
            to = block_.Reserve(count);
        } else if (count > kInlineBytes) {
            new (&block_) ByteStorage();
            to = block_.Reserve(count);
            held_ = kInBlock;
        } else {
            ToInline();
            to = inline_;
        }
        std::copy_n(from, count, to);
        held_ = uint16_t((held_ & kInBlock) | count);
    }
    void clear()
    {
        if (InBlock() && block_.Owned())
            held_ = kInBlock;
        else
            ToInline();
    }
    // The bytes of `from`, held in place when few, else in `arena`.
    void AssignInArena(const MessageBytes& from, ByteArena& arena)
    {
        const size_t count = from.Held();
        ToInline();
        if (count <= kInlineBytes) {
            std::copy_n(from.data(), count, inline_);
            held_ = uint16_t(count);
            return;
        }
        new (&block_) ByteStorage();
        block_.Borrow(arena.Copy(from.data(), count));
        held_ = uint16_t(kInBlock | count);
    }

    friend bool operator==(const MessageBytes& a, const MessageBytes& b)
    {
        for (size_t i = 0; i < kMaxMsgBytes; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

private:
    // held_: the count of bytes, and whether they lie in block_ (else in
    // inline_, kInlineBytes at most).
    static constexpr uint16_t kInBlock = 0x8000;
    static constexpr uint16_t kCountMask = 0x7FFF;

    bool InBlock() const { return held_ & kInBlock; }
    const uint8_t* Bytes() const { return InBlock() ? block_.data() : inline_; }
    // Back to no bytes in place, the block given back.
    void ToInline()
    {
        if (InBlock())
            block_.~ByteStorage();
        std::fill_n(inline_, kInlineBytes, uint8_t(0));
        held_ = 0;
    }
    // Takes over what `other` holds, which is left empty; this holds nothing.
    void Take(MessageBytes& other)
    {
        if (other.InBlock()) {
            new (&block_) ByteStorage(std::move(other.block_));
            held_ = other.held_;
            other.ToInline();
        } else {
            std::copy_n(other.inline_, kInlineBytes, inline_);
            held_ = std::exchange(other.held_, 0);
        }
    }
    uint8_t* Whole()
    {
        if (Held() < size_t(kMaxMsgBytes)) {
            std::array<uint8_t, kMaxMsgBytes> whole{};
            std::copy_n(Bytes(), Held(), whole.begin());
            assign(whole.data(), kMaxMsgBytes);
        }
        return block_.data();
    }

    static constexpr std::array<uint8_t, kMaxMsgBytes> kZeros{};

    union {
        ByteStorage block_;
        uint8_t inline_[kInlineBytes] = {};
    };
    uint16_t held_ = 0;
};

}  // namespace kovaro
