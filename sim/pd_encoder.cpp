#include "sim/pd_encoder.h"

#include <algorithm>

namespace kovaro::sim {

bool CarriesMessage(Sop sop)
{
    return sop != Sop::kHardReset && sop != Sop::kCableReset;
}

uint16_t PackHeader(const PdHeader& h)
{
    return uint16_t((h.messageType & 0x1F) | (h.dataRoleDfp ? 1u << 5 : 0u) |
                    ((h.specRevision & 0x3u) << 6) | (h.powerRoleOrCablePlug ? 1u << 8 : 0u) |
                    ((h.messageId & 0x7u) << 9) | ((h.numDataObjects & 0x7u) << 12) |
                    (h.extended ? 1u << 15 : 0u));
}

uint16_t PackExtendedHeader(const ExtendedHeader& h)
{
    return uint16_t((h.dataSize & 0x1FFu) | (h.requestChunk ? 1u << 10 : 0u) |
                    ((h.chunkNumber & 0xFu) << 11) | (h.chunked ? 1u << 15 : 0u));
}

namespace {

void AppendLe16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
}

void AppendSymbol(std::vector<uint8_t>& bits, uint8_t code)
{
    for (size_t i = 0; i < kSymbolBits; ++i)
        bits.push_back(uint8_t((code >> i) & 1));
}

// Extended header plus data, padded to whole 32-bit objects.
PdMessage ExtendedMessage(Sop sop, PdHeader header, const ExtendedHeader& ext,
                          std::span<const uint8_t> data)
{
    PdMessage m{sop, header, {}};
    m.payload.assign((2 + data.size() + 3) / 4 * 4, 0);
    const uint16_t word = PackExtendedHeader(ext);
    m.payload[0] = uint8_t(word);
    m.payload[1] = uint8_t(word >> 8);
    std::copy(data.begin(), data.end(), m.payload.begin() + 2);
    m.header.extended = true;
    m.header.numDataObjects = uint8_t(m.payload.size() / 4);
    return m;
}

}  // namespace

PdMessage ControlMessage(Sop sop, PdHeader header)
{
    header.numDataObjects = 0;
    header.extended = false;
    return PdMessage{sop, header, {}};
}

PdMessage DataMessage(Sop sop, PdHeader header, std::span<const uint32_t> objects)
{
    PdMessage m{sop, header, {}};
    for (uint32_t object : objects)
        AppendLe32(m.payload, object);
    m.header.numDataObjects = uint8_t(objects.size());
    m.header.extended = false;
    return m;
}

size_t ChunkCount(size_t dataSize)
{
    return std::max<size_t>(1, (dataSize + kChunkDataBytes - 1) / kChunkDataBytes);
}

PdMessage ExtendedChunk(Sop sop, PdHeader header, std::span<const uint8_t> data, int chunkNumber)
{
    const size_t first = std::min(data.size(), size_t(chunkNumber) * kChunkDataBytes);
    const size_t count = std::min(kChunkDataBytes, data.size() - first);
    const ExtendedHeader ext{uint16_t(data.size()), false, uint8_t(chunkNumber), true};
    return ExtendedMessage(sop, header, ext, data.subspan(first, count));
}

PdMessage ChunkRequest(Sop sop, PdHeader header, int chunkNumber)
{
    const ExtendedHeader ext{0, true, uint8_t(chunkNumber), true};
    return ExtendedMessage(sop, header, ext, {});
}

PdMessage ResetSignal(Sop sop)
{
    return PdMessage{sop, {}, {}};
}

std::vector<uint8_t> MessageBytes(const PdMessage& message)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(2 + message.payload.size());
    AppendLe16(bytes, PackHeader(message.header));
    bytes.insert(bytes.end(), message.payload.begin(), message.payload.end());
    return bytes;
}

uint32_t PdCrc32(std::span<const uint8_t> bytes)
{
    // Bit by bit on purpose: the decoder uses a table, and the two must agree
    // without sharing anything.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::array<uint8_t, 4> OrderedSetSymbols(Sop sop)
{
    switch (sop) {
    case Sop::kSop: return {kSync1, kSync1, kSync1, kSync2};
    case Sop::kSopPrime: return {kSync1, kSync1, kSync3, kSync3};
    case Sop::kSopDoublePrime: return {kSync1, kSync3, kSync1, kSync3};
    case Sop::kSopPrimeDebug: return {kSync1, kRst2, kRst2, kSync3};
    case Sop::kSopDoublePrimeDebug: return {kSync1, kRst2, kSync3, kSync2};
    case Sop::kHardReset: return {kRst1, kRst1, kRst1, kRst2};
    case Sop::kCableReset: return {kRst1, kSync1, kRst1, kSync3};
    }
    return {};
}

std::vector<uint8_t> EncodeTransmission(const PdMessage& message)
{
    std::vector<uint8_t> bytes;
    if (CarriesMessage(message.sop)) {
        bytes = MessageBytes(message);
        const uint32_t crc = PdCrc32(bytes);
        AppendLe32(bytes, crc);  // least significant byte first, so the CRC goes out LSB first
    }
    std::vector<uint8_t> bits;
    bits.reserve(kPayloadBitOffset + bytes.size() * 2 * kSymbolBits + kSymbolBits);
    for (size_t i = 0; i < kPreambleBits; ++i)
        bits.push_back(uint8_t(i & 1));  // starts with 0, ends with 1
    for (uint8_t code : OrderedSetSymbols(message.sop))
        AppendSymbol(bits, code);
    if (!CarriesMessage(message.sop))
        return bits;
    for (uint8_t byte : bytes) {
        AppendSymbol(bits, kDataSymbolCodes[byte & 0xF]);
        AppendSymbol(bits, kDataSymbolCodes[byte >> 4]);
    }
    AppendSymbol(bits, kEop);
    return bits;
}

}  // namespace kovaro::sim
