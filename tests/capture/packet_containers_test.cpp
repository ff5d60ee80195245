// The compact containers of a packet read exactly as the plain arrays they
// replace: bits as bytes of 0 and 1, message bytes as a zero-filled buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "capture/byte_arena.h"
#include "capture/message_bytes.h"
#include "capture/packed_bits.h"

namespace kovaro {
namespace {

TEST(PackedBits, ReadsBackWhatWasPackedAtEveryLength)
{
    std::mt19937 random(7);
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 63u, 64u, 65u, 149u, 5000u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes)
            b = uint8_t(random() % 3);  // 2 is a 1 bit as well
        PackedBits bits;
        bits.assign(bytes.data(), bytes.data() + bytes.size());
        ASSERT_EQ(bits.size(), length);
        EXPECT_EQ(bits.capacity(), (length + 7) / 8);
        for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(bits[i], bytes[i] != 0) << i;
        for (size_t at = 0; at + 5 <= length; ++at) {
            uint32_t expected = 0;
            for (unsigned k = 0; k < 5; ++k)
                expected |= uint32_t(bytes[at + k] != 0) << k;
            ASSERT_EQ(bits.Window(at, 5), expected) << at;
        }
        const std::vector<uint8_t> viaIterators(bits.begin(), bits.end());
        ASSERT_EQ(viaIterators.size(), length);
        PackedBits copy = bits;
        EXPECT_EQ(copy, bits);
        if (length) {
            bytes[length - 1] = !bytes[length - 1];
            copy.assign(bytes.data(), bytes.data() + bytes.size());
            EXPECT_FALSE(copy == bits);
        }
    }
}

TEST(MessageBytes, ReadsAsAZeroFilledBufferHeldInTheRoomItTakes)
{
    for (size_t held : {0u, 2u, 6u, 8u, 9u, 30u, 268u}) {
        SCOPED_TRACE(held);
        std::vector<uint8_t> bytes(held);
        for (size_t i = 0; i < held; ++i)
            bytes[i] = uint8_t(i * 37 + 1);
        MessageBytes m;
        m.assign(bytes.data(), held);
        const MessageBytes& read = m;
        EXPECT_EQ(read.size(), size_t(kMaxMsgBytes));
        EXPECT_EQ(read.Held(), held);
        EXPECT_EQ(read.capacity(), held > MessageBytes::kInlineBytes ? held : 0u);
        for (size_t i = 0; i < size_t(kMaxMsgBytes); ++i)
            ASSERT_EQ(read[i], i < held ? bytes[i] : 0) << i;
        EXPECT_EQ(read.data()[0], held ? bytes[0] : 0);

        MessageBytes copy = m;
        EXPECT_EQ(copy, m);
        MessageBytes moved = std::move(copy);
        EXPECT_EQ(moved, m);
        // Writing takes the whole buffer and keeps what was held.
        moved[kMaxMsgBytes - 1] = 0xA5;
        EXPECT_EQ(moved.Held(), size_t(kMaxMsgBytes));
        for (size_t i = 0; i < held && i + 1 < size_t(kMaxMsgBytes); ++i)
            ASSERT_EQ(std::as_const(moved)[i], bytes[i]) << i;
        EXPECT_FALSE(moved == m);
        moved.clear();
        EXPECT_EQ(moved, MessageBytes());
    }
}

// Copied into an arena, every container reads as the original and holds no
// block of its own; cleared or refilled, it leaves the arena's bytes alone.
TEST(PacketContainers, CopiesInAnArenaReadTheSame)
{
    ByteArena arena;
    std::vector<uint8_t> bitBytes(149);
    for (size_t i = 0; i < bitBytes.size(); ++i)
        bitBytes[i] = uint8_t(i % 3 == 0);
    for (size_t held : {0u, 5u, 9u, 33u, 268u}) {
        SCOPED_TRACE(held);
        std::vector<uint8_t> bytes(held);
        for (size_t i = 0; i < held; ++i)
            bytes[i] = uint8_t(i * 11 + 3);
        const PackedBits bitsBefore(std::vector<uint8_t>(bitBytes.begin(), bitBytes.begin() + std::ptrdiff_t(held % 150)));
        MessageBytes messageBefore;
        messageBefore.assign(bytes.data(), held);

        // Filled before, as a stored packet's slot may be.
        PackedBits bits{1, 0, 1};
        MessageBytes message;
        const std::vector<uint8_t> before(20, 0xEE);
        message.assign(before.data(), before.size());
        bits.AssignInArena(bitsBefore, arena);
        message.AssignInArena(messageBefore, arena);
        EXPECT_EQ(bits, bitsBefore);
        EXPECT_EQ(message, messageBefore);
        EXPECT_EQ(bits.capacity() + message.capacity(), 0u);

        // Moved, the arena bytes go along; copied, the copy owns its bytes.
        PackedBits movedBits = std::move(bits);
        EXPECT_EQ(movedBits, bitsBefore);
        MessageBytes copiedMessage = message;
        EXPECT_EQ(copiedMessage, messageBefore);
        EXPECT_EQ(copiedMessage.capacity(), held > MessageBytes::kInlineBytes ? held : 0u);

        message.clear();
        EXPECT_EQ(message, MessageBytes());
        // Writing takes a buffer of its own and keeps what was held.
        copiedMessage.AssignInArena(messageBefore, arena);
        EXPECT_EQ(copiedMessage.capacity(), 0u);
        copiedMessage[kMaxMsgBytes - 1] = 0x5A;
        for (size_t i = 0; i + 1 < size_t(kMaxMsgBytes); ++i)
            ASSERT_EQ(std::as_const(copiedMessage)[i], std::as_const(messageBefore)[i]) << i;
    }
    EXPECT_GT(arena.HeapBytes(), 0u);
}

TEST(ByteArena, HandsOutDisjointEvenRoom)
{
    ByteArena arena;
    std::vector<std::pair<uint8_t*, size_t>> taken;
    for (size_t count : {size_t(1), size_t(2), size_t(3), size_t(268), size_t(5000), ByteArena::kBlockBytes, ByteArena::kBlockBytes + 1, size_t(7)}) {
        uint8_t* at = arena.Take(count);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % 2, 0u);
        std::fill_n(at, count, uint8_t(taken.size() + 1));
        taken.emplace_back(at, count);
    }
    for (size_t k = 0; k < taken.size(); ++k)
        for (size_t i = 0; i < taken[k].second; ++i)
            ASSERT_EQ(taken[k].first[i], k + 1) << k << " " << i;
}

}  // namespace
}  // namespace kovaro
