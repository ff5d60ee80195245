#pragma once
// A byte array held in exactly the room it needs: a packet keeps millions of
// these, where a std::vector's capacity, size and growth slack would cost
// more than the bytes themselves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kovaro {

class CompactBytes {
public:
    CompactBytes() = default;
    CompactBytes(const uint8_t* first, size_t count) { assign(first, first + count); }
    CompactBytes(std::initializer_list<uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    CompactBytes(const std::vector<uint8_t>& bytes) { assign(bytes.data(), bytes.data() + bytes.size()); }
    CompactBytes(const CompactBytes& other) { assign(other.begin(), other.end()); }
    CompactBytes(CompactBytes&& other) noexcept = default;
    CompactBytes& operator=(const CompactBytes& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CompactBytes& operator=(CompactBytes&& other) noexcept = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Heap bytes held.
    size_t capacity() const { return size_; }
    const uint8_t* data() const { return data_.get(); }
    uint8_t* data() { return data_.get(); }
    const uint8_t* begin() const { return data_.get(); }
    const uint8_t* end() const { return data_.get() + size_; }
    uint8_t* begin() { return data_.get(); }
    uint8_t* end() { return data_.get() + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    uint8_t& operator[](size_t i) { return data_[i]; }

    void clear()
    {
        data_.reset();
        size_ = 0;
    }
    // New bytes are zero; kept ones keep their values.
    void resize(size_t count)
    {
        if (count == size_)
            return;
        std::unique_ptr<uint8_t[]> grown = count ? std::make_unique<uint8_t[]>(count) : nullptr;
        if (count)
            std::copy_n(data_.get(), std::min(count, size_t(size_)), grown.get());
        data_ = std::move(grown);
        size_ = uint32_t(count);
    }
    template <class It>
    void assign(It first, It last)
    {
        const size_t count = size_t(std::distance(first, last));
        if (count != size_) {
            data_ = count ? std::make_unique_for_overwrite<uint8_t[]>(count) : nullptr;
            size_ = uint32_t(count);
        }
        std::copy(first, last, data_.get());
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
    std::unique_ptr<uint8_t[]> data_;
    uint32_t size_ = 0;
};

}  // namespace kovaro
