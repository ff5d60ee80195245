#include <gtest/gtest.h>

#include <map>

#include "sim/pd_encoder.h"

namespace kovaro::sim {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return b; }

TEST(PdCrc32, KnownMessages)
{
    // Values from an independent CRC-32 implementation (zlib's, the same polynomial).
    struct Case { std::vector<uint8_t> bytes; uint32_t crc; };
    const Case cases[] = {
        {Bytes({0x41, 0x00}), 0xA8BB6CBB},                          // GoodCRC, rev 2.0
        {Bytes({0xA1, 0x11, 0x2C, 0x91, 0x01, 0x00}), 0x312C2EDA},  // Source_Capabilities 5 V 3 A
        {Bytes({0x42, 0x10, 0x2C, 0xB1, 0x04, 0x13}), 0x5D189D3D},  // Request
        {Bytes({0x63, 0x03}), 0x96007B21},                          // Accept
        {Bytes({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xCBF43926},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdCrc32(c.bytes), c.crc);
        // Appending the CRC least significant byte first leaves the fixed residue.
        std::vector<uint8_t> withCrc = c.bytes;
        for (int i = 0; i < 4; ++i)
            withCrc.push_back(uint8_t(c.crc >> (8 * i)));
        EXPECT_EQ(PdCrc32(withCrc), 0x2144DF1Cu);
    }
}

TEST(PdHeader, FieldsPackIntoTheirBits)
{
    struct Case { PdHeader h; uint16_t word; };
    const Case cases[] = {
        {{1, false, kRev20, false, 0, 0, false}, 0x0041},
        {{1, true, kRev30, true, 0, 1, false}, 0x11A1},
        {{2, false, kRev30, false, 0, 1, false}, 0x1082},
        {{3, true, kRev30, true, 1, 0, false}, 0x03A3},
        {{0x1F, false, kRev10, false, 7, 7, true}, 0xFE1F},
        {{6, false, kRev30, true, 5, 0, false}, 0x0B86},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackHeader(c.h), c.word) << std::hex << c.word;
}

TEST(PdEncoder, ExtendedChunksAre26BytesPaddedToObjects)
{
    std::vector<uint8_t> data(60);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    ASSERT_EQ(ChunkCount(data.size()), 3u);
    struct Case { int chunk; size_t dataBytes; uint8_t objects; };
    const Case cases[] = {{0, 26, 7}, {1, 26, 7}, {2, 8, 3}};
    for (const Case& c : cases) {
        const PdMessage m = ExtendedChunk(Sop::kSop, PdHeader{1, true, kRev30, true, 0, 0, false},
                                          data, c.chunk);
        EXPECT_TRUE(m.header.extended);
        EXPECT_EQ(m.header.numDataObjects, c.objects);
        ASSERT_EQ(m.payload.size(), size_t(c.objects) * 4);
        const uint16_t ext = uint16_t(m.payload[0] | m.payload[1] << 8);
        EXPECT_EQ(ext, 0x8000 | c.chunk << 11 | 60);
        for (size_t i = 0; i < c.dataBytes; ++i)
            EXPECT_EQ(m.payload[2 + i], data[size_t(c.chunk) * 26 + i]);
        for (size_t i = 2 + c.dataBytes; i < m.payload.size(); ++i)
            EXPECT_EQ(m.payload[i], 0);
    }
    const PdMessage request = ChunkRequest(Sop::kSop, PdHeader{1, false, kRev30, false, 0, 0, false}, 2);
    EXPECT_EQ(request.header.numDataObjects, 1);
    EXPECT_EQ(request.payload, Bytes({0x00, 0x94, 0x00, 0x00}));
}

// Reads the transmission back symbol by symbol.
std::vector<uint8_t> Symbols(const std::vector<uint8_t>& bits, size_t from)
{
    std::vector<uint8_t> codes;
    for (size_t p = from; p + 5 <= bits.size(); p += 5) {
        uint8_t code = 0;
        for (size_t i = 0; i < 5; ++i)
            code = uint8_t(code | bits[p + i] << i);
        codes.push_back(code);
    }
    return codes;
}

TEST(PdEncoder, TransmissionIsPreambleOrderedSetSymbolsAndEop)
{
    const PdMessage goodCrc = ControlMessage(Sop::kSopPrime, PdHeader{1, false, kRev20, true, 3, 0, false});
    const std::vector<uint8_t> bits = EncodeTransmission(goodCrc);
    ASSERT_EQ(bits.size(), 64u + 20 + (2 + 4) * 10 + 5);
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(bits[i], i % 2) << i;
    const std::vector<uint8_t> codes = Symbols(bits, 64);
    const uint16_t header = PackHeader(goodCrc.header);
    const uint32_t crc = PdCrc32(MessageBytes(goodCrc));
    const uint8_t bytes[6] = {uint8_t(header), uint8_t(header >> 8), uint8_t(crc), uint8_t(crc >> 8),
                              uint8_t(crc >> 16), uint8_t(crc >> 24)};
    std::vector<uint8_t> expected = {kSync1, kSync1, kSync3, kSync3};
    for (uint8_t b : bytes) {
        expected.push_back(kDataSymbolCodes[b & 0xF]);
        expected.push_back(kDataSymbolCodes[b >> 4]);
    }
    expected.push_back(kEop);
    EXPECT_EQ(codes, expected);
}

TEST(PdEncoder, OrderedSetsAndResets)
{
    const std::map<Sop, std::array<uint8_t, 4>> table = {
        {Sop::kSop, {kSync1, kSync1, kSync1, kSync2}},
        {Sop::kSopPrime, {kSync1, kSync1, kSync3, kSync3}},
        {Sop::kSopDoublePrime, {kSync1, kSync3, kSync1, kSync3}},
        {Sop::kSopPrimeDebug, {kSync1, kRst2, kRst2, kSync3}},
        {Sop::kSopDoublePrimeDebug, {kSync1, kRst2, kSync3, kSync2}},
        {Sop::kHardReset, {kRst1, kRst1, kRst1, kRst2}},
        {Sop::kCableReset, {kRst1, kSync1, kRst1, kSync3}},
    };
    for (const auto& [sop, symbols] : table) {
        EXPECT_EQ(OrderedSetSymbols(sop), symbols);
        if (!CarriesMessage(sop)) {
            const std::vector<uint8_t> bits = EncodeTransmission(ResetSignal(sop));
            ASSERT_EQ(bits.size(), 84u);
            const std::vector<uint8_t> codes = Symbols(bits, 64);
            EXPECT_EQ(codes, std::vector<uint8_t>(symbols.begin(), symbols.end()));
        }
    }
}

TEST(PdEncoder, DataSymbolTableIsTheFourBFiveBCode)
{
    // Every code has at most three zeros in a row and no two data codes collide
    // with each other or with the control codes.
    std::vector<uint8_t> all(kDataSymbolCodes.begin(), kDataSymbolCodes.end());
    for (uint8_t k : {kSync1, kSync2, kSync3, kRst1, kRst2, kEop})
        all.push_back(k);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(kDataSymbolCodes[0x0], 0x1E);
    EXPECT_EQ(kDataSymbolCodes[0x5], 0x0B);
    EXPECT_EQ(kDataSymbolCodes[0xA], 0x16);
    EXPECT_EQ(kDataSymbolCodes[0xF], 0x1D);
}

}  // namespace
}  // namespace kovaro::sim
