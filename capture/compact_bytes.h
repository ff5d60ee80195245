#pragma once
// A byte array held in exactly the room it needs: a packet keeps millions of
// these, where a std::vector's capacity, size and growth slack would cost
// more than the bytes themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "capture/byte_arena.h"
#include "capture/byte_storage.h"

namespace kovaro {

class CompactBytes {
public:
    CompactBytes() = default;
    CompactBytes(const uint8_t* first, size_t count) { assign(first, first + count); }
    CompactBytes(std::initializer_list<uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    CompactBytes(const std::vector<uint8_t>& bytes) { assign(bytes.data(), bytes.data() + bytes.size()); }
    CompactBytes(const CompactBytes& other) { assign(other.begin(), other.end()); }
    CompactBytes(CompactBytes&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    CompactBytes& operator=(const CompactBytes& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CompactBytes& operator=(CompactBytes&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Heap bytes held of its own (none once stored in an arena).
    size_t capacity() const { return data_.OwnedCapacity(); }
    const uint8_t* data() const { return data_.data(); }
    uint8_t* data() { return data_.data(); }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + size_; }
    uint8_t operator[](size_t i) const { return data()[i]; }
    uint8_t& operator[](size_t i) { return data()[i]; }

    void clear()
    {
        data_.ForgetBorrowed();
        size_ = 0;
    }
    // New bytes are zero; kept ones keep their values.
    void resize(size_t count)
    {
        if (count > size_ && count > data_.OwnedCapacity()) {
            ByteStorage grown;
            std::copy_n(data(), size_, grown.Reserve(count));
            data_ = std::move(grown);
        }
        if (count > size_)
            std::fill(data() + size_, data() + count, uint8_t(0));
        size_ = uint32_t(count);
    }
    template <class It>
    void assign(It first, It last)
    {
        const size_t count = size_t(std::distance(first, last));
        size_ = uint32_t(count);
        std::copy(first, last, data_.Reserve(count));
    }
    // The bytes of `from`, held in `arena`.
    void AssignInArena(const CompactBytes& from, ByteArena& arena)
    {
        size_ = from.size_;
        data_.Borrow(size_ ? arena.Copy(from.data(), size_) : nullptr);
    }

    friend bool operator==(const CompactBytes& a, const CompactBytes& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const CompactBytes& a, const std::vector<uint8_t>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    ByteStorage data_;
    uint32_t size_ = 0;
};

}  // namespace kovaro
