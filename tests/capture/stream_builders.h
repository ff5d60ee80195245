#pragma once
// Small builders for hand-made analyzer blocks and pulse lists.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/cc_packet.h"
#include "capture/little_endian.h"
#include "capture/edge_stream.h"

namespace kovaro::test {

using Block = std::array<uint8_t, 64>;


struct EdgeBlockSpec {
    int channel = 0;
    uint8_t counter = 0;
    uint8_t sequence = 0;
    uint32_t stamp = 0;
    uint16_t divisorWord = 0;
};

// `bytes` shorter than 56 is padded by repeating its last byte (fillers).
inline Block EdgeBlock(const EdgeBlockSpec& s, const std::vector<uint8_t>& bytes)
{
    Block b{};
    WriteLe16(b.data(), uint16_t((s.sequence & 0x0F) | (s.counter << 4) | (s.channel << 14)));
    WriteLe32(b.data() + 2, s.stamp);
    WriteLe16(b.data() + 6, s.divisorWord);
    for (size_t i = 0; i < 56; ++i)
        b[8 + i] = i < bytes.size() ? bytes[i] : (bytes.empty() ? 0 : bytes.back());
    return b;
}

// Collects the packets handed over by the edge stream.
struct CollectingSink : PacketSink {
    std::vector<std::unique_ptr<EdgePacket>> packets;
    bool accept = true;
    bool InsertPacket(std::unique_ptr<EdgePacket> packet) override
    {
        if (accept)
            packets.push_back(std::move(packet));
        return accept;
    }
};

// Counter bytes of edges `ticks` ticks apart starting from counter value
// `start`, as the analyzer would send them without any counter wrap between.
inline std::vector<uint8_t> EdgeBytes(uint8_t start, const std::vector<int>& gaps)
{
    std::vector<uint8_t> bytes{start};
    int counter = start;
    for (int g : gaps) {
        counter = (counter + g) & 0xFF;
        bytes.push_back(uint8_t(counter));
    }
    return bytes;
}

inline EdgePacket PacketFromWidths(const std::vector<uint8_t>& widths, int tickDivisor = 20)
{
    EdgePacket p;
    p.tickDivisor = tickDivisor;
    for (uint8_t w : widths)
        p.edges.push_back(EdgeEntry{w, 0, kNoBit});
    p.edgeCount = p.edges.size();
    return p;
}

// BMC pulse widths of a bit sequence: a 0 is one full pulse, a 1 two halves.
inline std::vector<uint8_t> BmcWidths(const std::vector<int>& bits, uint8_t full = 8, uint8_t half = 4)
{
    std::vector<uint8_t> widths;
    for (int bit : bits) {
        if (bit) {
            widths.push_back(half);
            widths.push_back(half);
        } else {
            widths.push_back(full);
        }
    }
    return widths;
}

inline std::vector<int> Preamble(int length = 64)
{
    std::vector<int> bits;
    for (int i = 0; i < length; ++i)
        bits.push_back(i & 1);
    return bits;
}

}  // namespace kovaro::test
