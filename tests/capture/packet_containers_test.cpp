// The compact containers of a packet read exactly as the plain arrays they
// replace: bits as bytes of 0 and 1, message bytes as a zero-filled buffer.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "capture/compact_bytes.h"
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

TEST(CompactBytes, BehavesAsAByteVector)
{
    CompactBytes b{1, 2, 3};
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(b.capacity(), 3u);
    b.resize(5);
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 2, 3, 0, 0}));
    b[4] = 9;
    b.resize(2);
    EXPECT_EQ(b, (std::vector<uint8_t>{1, 2}));
    CompactBytes copy = b;
    EXPECT_EQ(copy, b);
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.capacity(), 0u);
}

}  // namespace
}  // namespace kovaro
