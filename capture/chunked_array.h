#pragma once
// An append-only array in fixed chunks: appending never moves an element, so
// references handed to views stay valid, no element costs an allocation of
// its own, and dropping the oldest elements frees whole chunks.
#include <cstddef>
#include <memory>
#include <vector>

namespace kovaro {

template <class T, size_t ChunkSize = 4096>
class ChunkedArray {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](size_t i) { return Slot(front_ + i); }
    const T& operator[](size_t i) const { return Slot(front_ + i); }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    T& emplace_back()
    {
        const size_t slot = front_ + size_;
        if (slot / ChunkSize == chunks_.size())
            chunks_.push_back(std::make_unique<T[]>(ChunkSize));
        ++size_;
        T& item = Slot(slot);
        item = T();
        return item;
    }

    // Removes the `count` oldest elements.
    void erase_front(size_t count)
    {
        if (count >= size_) {
            clear();
            return;
        }
        front_ += count;
        size_ -= count;
        const size_t freeChunks = front_ / ChunkSize;
        chunks_.erase(chunks_.begin(), chunks_.begin() + std::ptrdiff_t(freeChunks));
        front_ -= freeChunks * ChunkSize;
    }

    void clear()
    {
        chunks_.clear();
        front_ = 0;
        size_ = 0;
    }

    // Index of the first element for which `before(value, element)` holds,
    // for elements ordered by that relation (as std::upper_bound).
    template <class V, class Less>
    size_t UpperBound(const V& value, Less before) const
    {
        size_t low = 0;
        size_t high = size_;
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (before(value, (*this)[mid]))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

private:
    T& Slot(size_t slot) const { return chunks_[slot / ChunkSize][slot % ChunkSize]; }

    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t front_ = 0;  // position of element 0 in the first chunk
    size_t size_ = 0;
};

}  // namespace kovaro
