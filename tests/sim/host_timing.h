#pragma once
// A small host-side reader of the analyzer stream, written from the rules the
// host follows, so the simulator's output can be checked edge by edge.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kovaro::sim::test {

struct HostChannel {
    uint64_t lastStamp = 0;
    uint64_t high = 0;
    bool anyStamp = false;
    std::optional<uint64_t> refTime;
    uint64_t tickPos = 0;
    std::optional<uint8_t> lastByte;
    uint8_t lastEdgeByte = 0;
    int repeatCount = 0;
    uint64_t ticksSinceEdge = 0;
    bool packetOpen = false;
    std::vector<uint64_t> edgeTicks;
    int anchors = 0;
};

struct HostSample {
    uint64_t timeUs;
    uint16_t vbusMv;
    int16_t vbusRaw;
    uint16_t cc1Mv;
    int16_t cc1Raw;
    uint16_t cc2Mv;
    int16_t cc2Raw;
};

struct HostReader {
    std::array<HostChannel, 2> channels;
    std::optional<std::pair<int, int>> last;  // counter, sequence
    int breaks = 0;
    int tickDivisor = 20;
    std::vector<HostSample> samples;
    uint64_t sampleLast = 0, sampleHigh = 0;
    bool anySample = false;

    static uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
    static uint32_t Le32(const uint8_t* p) { return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16; }

    static uint64_t Extend(uint64_t& last, uint64_t& high, bool& any, uint32_t stamp)
    {
        if (any && stamp < last)
            high += 1ull << 32;
        last = stamp;
        any = true;
        return high + stamp;
    }

    void Reset()
    {
        for (HostChannel& c : channels) {
            c.refTime.reset();
            c.lastByte.reset();
            c.repeatCount = 0;
            c.ticksSinceEdge = 0;
            c.packetOpen = false;
        }
    }

    void Read(std::span<const uint8_t> stream)
    {
        for (size_t off = 0; off + 64 <= stream.size(); off += 64)
            Block(stream.data() + off);
    }

    void Block(const uint8_t* b)
    {
        const uint16_t w0 = Le16(b);
        if (w0 == 0xFFF0)
            return;
        if (w0 & 0x2000) {
            const int n = std::min(int(w0 & 0xF), 3);
            for (int k = 0; k < n; ++k) {
                const uint8_t* r = b + 2 + 16 * k;
                samples.push_back({Extend(sampleLast, sampleHigh, anySample, Le32(r)), Le16(r + 4),
                                   int16_t(Le16(r + 6)), Le16(r + 8), int16_t(Le16(r + 10)),
                                   Le16(r + 12), int16_t(Le16(r + 14))});
            }
            return;
        }
        const int sequence = w0 & 0xF, counter = (w0 >> 4) & 0xFF, ch = (w0 >> 14) & 1;
        const uint16_t div = Le16(b + 6);
        tickDivisor = div == 0 ? 20 : (div & 0xFF) + 1;
        const bool continues =
            last && ((counter == last->first && sequence == (last->second + 1) % 8) ||
                     (counter == (last->first + 1) % 256 && sequence == 0 && (last->second + 1) % 8 == 0));
        if (!continues) {
            ++breaks;
            Reset();
        }
        last = {counter, sequence};
        HostChannel& c = channels[size_t(ch)];
        const uint64_t blockTime = Extend(c.lastStamp, c.high, c.anyStamp, Le32(b + 2));
        const uint64_t d = uint64_t(tickDivisor);
        if (!c.refTime) {
            if (sequence != 0)
                return;
            c.refTime = blockTime;
            c.tickPos = blockTime * 48 / d;
            ++c.anchors;
        } else if (sequence == 0 && !c.packetOpen &&
                   (blockTime > *c.refTime ? blockTime - *c.refTime : *c.refTime - blockTime) > 500) {
            c.refTime = blockTime;
            c.tickPos = blockTime * 48 / d;
            ++c.anchors;
        }
        for (int i = 8; i < 64; ++i) {
            const uint8_t v = b[i];
            if (!c.lastByte) {
                c.lastByte = v;
                c.lastEdgeByte = v;
                continue;
            }
            const bool edge = v != *c.lastByte;
            uint64_t delta;
            if (edge) {
                c.repeatCount = 0;
                delta = v > c.lastEdgeByte ? v - c.lastEdgeByte
                        : v < c.lastEdgeByte ? v - c.lastEdgeByte + 256 : 0;
                c.lastEdgeByte = v;
            } else {
                ++c.repeatCount;
                delta = c.lastEdgeByte > 0 ? 256 - c.lastEdgeByte : (c.repeatCount >= 2 ? 256 : 0);
                c.lastEdgeByte = 0;
            }
            c.ticksSinceEdge += delta;
            c.tickPos += delta;
            c.refTime = c.tickPos * d / 48;
            c.lastByte = v;
            if (c.packetOpen && c.ticksSinceEdge * d >= 480)
                c.packetOpen = false;
            if (edge) {
                c.packetOpen = true;
                c.ticksSinceEdge = 0;
                c.edgeTicks.push_back(c.tickPos);
            }
        }
    }
};

}  // namespace kovaro::sim::test
