#include <gtest/gtest.h>

#include <string>

#include "packet_builder.h"
#include "pd/crc32.h"

namespace kovaro {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PdCrc32, KnownVectors)
{
    struct Case { std::vector<uint8_t> bytes; uint32_t crc; };
    const Case cases[] = {
        {{}, 0x00000000u},
        {Bytes("a"), 0xE8B7BE43u},
        {Bytes("123456789"), 0xCBF43926u},
        // GoodCRC from a revision 2.0 sink, MessageID 0: header 0x0041.
        {{0x41, 0x00}, 0xA8BB6CBBu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdCrc32(c.bytes), c.crc) << c.bytes.size();
}

TEST(PdCrc32, TableMatchesBitwiseReference)
{
    uint32_t seed = 12345;
    for (size_t length = 0; length <= 300; ++length) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = uint8_t(seed >> 16);
        }
        ASSERT_EQ(PdCrc32(bytes), test::ReferenceCrc32(bytes)) << length;
    }
}

TEST(PdCrc32, MessageFollowedByItsCrcLeavesTheFixedResidue)
{
    std::vector<uint8_t> bytes = {0xA1, 0x61, 0x2C, 0x91, 0x01, 0x08};
    const uint32_t crc = PdCrc32(bytes);
    for (int k = 0; k < 4; ++k)
        bytes.push_back(uint8_t(crc >> (8 * k)));
    EXPECT_EQ(PdCrc32(bytes), 0x2144DF1Cu);
}

}  // namespace
}  // namespace kovaro
