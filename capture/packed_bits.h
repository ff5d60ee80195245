#pragma once
// A packet's bits, eight to a byte (bit i in byte i / 8 at position i % 8):
// read as 0 and 1 like the array of bytes that bit extraction writes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "capture/byte_arena.h"
#include "capture/byte_storage.h"

namespace kovaro {

class PackedBits {
public:
    // Bits beyond these are left out: a packet's are far fewer (one per pulse
    // at most).
    static constexpr size_t kMaxBits = UINT16_MAX;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = uint8_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = uint8_t;

        const_iterator() = default;
        const_iterator(const PackedBits* bits, size_t at) : bits_(bits), at_(at) {}
        uint8_t operator*() const { return (*bits_)[at_]; }
        uint8_t operator[](difference_type n) const { return (*bits_)[size_t(difference_type(at_) + n)]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {bits_, at_++}; }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {bits_, at_--}; }
        const_iterator& operator+=(difference_type n) { return at_ = size_t(difference_type(at_) + n), *this; }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b)
        {
            return difference_type(a.at_) - difference_type(b.at_);
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        const PackedBits* bits_ = nullptr;
        size_t at_ = 0;
    };

    PackedBits() = default;
    PackedBits(std::initializer_list<uint8_t> bits) { assign(bits.begin(), bits.end()); }
    PackedBits(const std::vector<uint8_t>& bits) { assign(bits.data(), bits.data() + bits.size()); }
    PackedBits(const PackedBits& other) : size_(other.size_)
    {
        if (size_)
            std::memcpy(data_.Reserve(ByteCount(size_)), other.data_.data(), ByteCount(size_));
    }
    PackedBits(PackedBits&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    PackedBits& operator=(const PackedBits& other)
    {
        if (this != &other) {
            size_ = other.size_;
            if (size_)
                std::memcpy(data_.Reserve(ByteCount(size_)), other.data_.data(), ByteCount(size_));
        }
        return *this;
    }
    PackedBits& operator=(PackedBits&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Heap bytes held of its own (none once stored in an arena).
    size_t capacity() const { return data_.OwnedCapacity(); }
    uint8_t operator[](size_t i) const { return uint8_t(data_.data()[i >> 3] >> (i & 7) & 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // `count` bits from bit `at` (at most 25), bit `at` lowest.
    uint32_t Window(size_t at, unsigned count) const { return uint32_t(Load<uint32_t>(at)) & ((1u << count) - 1); }
    // The 57 bits from bit `at`, bit `at` lowest; bits past the end read as 0.
    uint64_t Word(size_t at) const { return Load<uint64_t>(at) & ((uint64_t(1) << 57) - 1); }

    void clear()
    {
        data_.ForgetBorrowed();
        size_ = 0;
    }
    // The bits of `from`, held in `arena`.
    void AssignInArena(const PackedBits& from, ByteArena& arena)
    {
        size_ = from.size_;
        data_.Borrow(size_ ? arena.Copy(from.data_.data(), ByteCount(size_)) : nullptr);
    }
    // Any value other than 0 is a 1 bit.
    void assign(const uint8_t* first, const uint8_t* last)
    {
        const size_t count = std::min(size_t(last - first), kMaxBits);
        uint8_t* out = data_.Reserve(ByteCount(count));
        size_ = uint16_t(count);
        size_t i = 0;
        // Eight bytes of 0 and 1 gather into one with a multiply.
        for (; i + 8 <= count; i += 8) {
            uint64_t word;
            std::memcpy(&word, first + i, 8);
            word = ((word | word >> 1 | word >> 2 | word >> 3 | word >> 4 | word >> 5 | word >> 6 | word >> 7) &
                    0x0101010101010101ull);
            *out++ = uint8_t((word * 0x0102040810204080ull) >> 56);
        }
        if (i < count) {
            uint8_t last8 = 0;
            for (unsigned k = 0; i < count; ++i, ++k)
                last8 = uint8_t(last8 | (first[i] != 0) << k);
            *out = last8;
        }
    }
    template <class It>
        requires(!std::is_convertible_v<It, const uint8_t*>)
    void assign(It first, It last)
    {
        std::vector<uint8_t> bytes;
        for (; first != last; ++first)
            bytes.push_back(uint8_t(*first != 0));
        assign(bytes.data(), bytes.data() + bytes.size());
    }
    // Bits [from, from + count) as bytes of 0 and 1.
    void Unpack(size_t from, size_t count, uint8_t* out) const
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = (*this)[from + i];
    }

    friend bool operator==(const PackedBits& a, const PackedBits& b)
    {
        return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_.data(), b.data_.data(), ByteCount(a.size_)) == 0);
    }

private:
    static size_t ByteCount(size_t bits) { return (bits + 7) / 8; }

    // The bytes from the one holding bit `at`, shifted to start at it; never
    // read beyond the bytes held.
    template <class Word>
    Word Load(size_t at) const
    {
        Word word = 0;
        const size_t first = at >> 3;
        const size_t held = ByteCount(size_);
        if (first >= held)
            return 0;
        const size_t left = held - first;
        const uint8_t* bytes = data_.data();
        if (left >= sizeof(Word)) {
            std::memcpy(&word, bytes + first, sizeof(Word));
        } else if (held >= sizeof(Word)) {
            // Near the end: the last whole word, moved down to the byte wanted.
            std::memcpy(&word, bytes + held - sizeof(Word), sizeof(Word));
            word >>= 8 * (sizeof(Word) - left);
        } else {
            for (size_t k = 0; k < left; ++k)
                word |= Word(bytes[first + k]) << (8 * k);
        }
        return word >> (at & 7);
    }

    ByteStorage data_;
    uint16_t size_ = 0;
};

}  // namespace kovaro
