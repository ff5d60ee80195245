#pragma once
// A byte array shared by the packets that refer to it, in one pointer: every
// chunk of a reassembled message holds the whole message, and in a store of
// millions of packets, nearly all of them holding none, each pays eight bytes
// for it rather than the sixteen of a std::shared_ptr.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kovaro {

class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(std::nullptr_t) {}
    static SharedBytes Make(std::vector<uint8_t> bytes)
    {
        SharedBytes shared;
        shared.block_ = new Block{std::move(bytes)};
        return shared;
    }
    SharedBytes(const SharedBytes& other) : block_(other.block_)
    {
        if (block_)
            block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedBytes(SharedBytes&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedBytes& operator=(SharedBytes other) noexcept
    {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedBytes() { reset(); }

    void reset()
    {
        if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete block_;
        block_ = nullptr;
    }
    explicit operator bool() const { return block_ != nullptr; }
    std::vector<uint8_t>& operator*() const { return block_->bytes; }
    std::vector<uint8_t>* operator->() const { return &block_->bytes; }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) { return a.block_ == b.block_; }
    friend bool operator==(const SharedBytes& a, std::nullptr_t) { return a.block_ == nullptr; }

private:
    struct Block {
        std::vector<uint8_t> bytes;
        std::atomic<uint32_t> refs{1};
    };
    Block* block_ = nullptr;
};

}  // namespace kovaro
