#pragma once
// Builds small record files by hand: the two leading blocks, sample blocks
// and edge blocks of both channels carrying BMC bursts, numbered and time
// stamped the way the analyzer does it.
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "capture/info_block.h"
#include "stream_builders.h"

namespace kovaro::test {

class RecordBuilder {
public:
    static constexpr int kDivisor = 20;
    static constexpr uint64_t TicksOfUs(uint64_t us) { return us * 48 / kDivisor; }

    explicit RecordBuilder(const CalRatios& ratios = kUnityCalRatios)
    {
        Append(PlaceholderHeaderBlock());
        Append(CalibrationBlock(ratios));
    }

    RecordBuilder& Sample(uint32_t stamp, uint16_t vbusMv, int16_t vbusRaw = 0, uint16_t cc1Mv = 0,
                          uint16_t cc2Mv = 0)
    {
        Block b{};
        WriteLe16(b.data(), 0x2001);
        WriteLe32(b.data() + 2, stamp);
        WriteLe16(b.data() + 6, vbusMv);
        WriteLe16(b.data() + 8, uint16_t(vbusRaw));
        WriteLe16(b.data() + 10, cc1Mv);
        WriteLe16(b.data() + 14, cc2Mv);
        Append(b);
        return *this;
    }

    // Starts the edge stream: both channels anchor at about `us`. Blocks of a
    // channel that is not anchored yet are skipped by the reader, so channel 1
    // waits for the next sequence number 0.
    RecordBuilder& StartEdges(uint64_t us)
    {
        for (int c = 0; c < 2; ++c) {
            Channel& ch = channels_[size_t(c)];
            ch.tick = TicksOfUs(us) | 1;  // a counter value of 0 would be ambiguous
            ch.lastByte = uint8_t(ch.tick);
            ch.stampTick = ch.tick;
            ch.events.push_back(Event{ch.tick, ch.lastByte});
        }
        Flush(0);
        while (sequence_ != 0)
            WriteEdgeBlock(1, 0, std::vector<uint8_t>(56, 0));
        Flush(1);
        return *this;
    }

    // A burst of pulses `widths` (ticks) on a channel, `gapUs` after its last activity.
    RecordBuilder& Burst(int channel, uint64_t gapUs, const std::vector<uint8_t>& widths)
    {
        Channel& ch = channels_[size_t(channel)];
        Advance(ch, TicksOfUs(gapUs));
        Edge(ch);
        for (uint8_t w : widths) {
            Advance(ch, w);
            Edge(ch);
        }
        Advance(ch, 300);  // a filler closes the burst
        Flush(channel);
        return *this;
    }

    RecordBuilder& Info(const InfoBlock& block) { return Append(block); }
    RecordBuilder& Raw(const Block& block) { return Append(block); }

    uint64_t NowUs(int channel) const { return channels_[size_t(channel)].tick * kDivisor / 48; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    void WriteTo(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes_.data()), std::streamsize(bytes_.size()));
    }

private:
    struct Event {
        uint64_t tick;
        uint8_t byte;
    };
    struct Channel {
        uint64_t tick = 0;
        uint8_t lastByte = 0;
        uint64_t stampTick = 0;  // the event before the next block
        std::vector<Event> events;
    };

    template <class B>
    RecordBuilder& Append(const B& block)
    {
        bytes_.insert(bytes_.end(), block.begin(), block.end());
        return *this;
    }

    // Fillers at every counter wrap passed.
    void Advance(Channel& ch, uint64_t ticks)
    {
        const uint64_t end = ch.tick + ticks;
        for (uint64_t wrap = (ch.tick / 256 + 1) * 256; wrap <= end; wrap += 256)
            ch.events.push_back(Event{wrap, ch.lastByte});
        ch.tick = end;
    }

    void Edge(Channel& ch)
    {
        // An edge on counter value 0 or on the value of the byte before
        // would read as a filler: move it by a tick.
        while (uint8_t(ch.tick) == 0 || uint8_t(ch.tick) == ch.lastByte)
            Advance(ch, 1);
        ch.lastByte = uint8_t(ch.tick);
        ch.events.push_back(Event{ch.tick, ch.lastByte});
    }

    // Writes the channel's events as whole blocks, the last one padded with
    // fillers at the following counter wraps.
    void Flush(int channel)
    {
        Channel& ch = channels_[size_t(channel)];
        while (!ch.events.empty()) {
            const uint32_t stamp = uint32_t(ch.stampTick * kDivisor / 48);
            const size_t n = std::min<size_t>(56, ch.events.size());
            std::vector<uint8_t> bytes;
            for (size_t i = 0; i < n; ++i)
                bytes.push_back(ch.events[i].byte);
            ch.stampTick = ch.events[n - 1].tick;
            ch.events.erase(ch.events.begin(), ch.events.begin() + ptrdiff_t(n));
            while (ch.events.empty() && bytes.size() < 56) {
                ch.tick = (ch.tick / 256 + 1) * 256;
                ch.stampTick = ch.tick;
                bytes.push_back(ch.lastByte);
            }
            WriteEdgeBlock(channel, stamp, bytes);
        }
    }

    void WriteEdgeBlock(int channel, uint32_t stamp, const std::vector<uint8_t>& bytes)
    {
        Append(EdgeBlock(EdgeBlockSpec{channel, counter_, sequence_, stamp, 0}, bytes));
        if (++sequence_ == 8) {
            sequence_ = 0;
            ++counter_;
        }
    }

    std::vector<uint8_t> bytes_;
    std::array<Channel, 2> channels_;
    uint8_t counter_ = 0;
    uint8_t sequence_ = 0;
};

}  // namespace kovaro::test
