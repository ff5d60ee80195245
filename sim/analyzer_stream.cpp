#include "sim/analyzer_stream.h"

#include <algorithm>

namespace kovaro::sim {

namespace {

constexpr double kClockPerUs = kTickClockHz / 1e6;
// Blocks the analyzer holds back at most while it waits to anchor an untimed line.
constexpr size_t kMaxHeldBlocks = 8;

void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Settings the analyzer cannot take are brought into its range.
AnalyzerConfig Normalized(AnalyzerConfig c)
{
    // The divisor word holds divisor - 1 in a byte, and a word of 0 means 20: 1 cannot be sent.
    c.tickDivisor = std::clamp(c.tickDivisor, 2, 256);
    c.samplesPerBlock = std::clamp(c.samplesPerBlock, 1, int(kSamplesPerBlockMax));
    c.samplingIntervalMs = std::clamp<uint32_t>(c.samplingIntervalMs, 1, 1000);
    std::sort(c.lostEdgeBlocks.begin(), c.lostEdgeBlocks.end());
    return c;
}

// Where the lines' idle fillers may start. The host extends each line's stamps
// from the first one it sees, taken as before the 32-bit wrap; so a line's
// first block, and the anchor stamp it may carry two periods later, must come
// before the wrap. The analyzer ran before the stream started, so its first
// blocks may begin a little earlier than the stream.
uint64_t IdleSince(uint64_t startUs, int divisor)
{
    const uint64_t wrapTick = TicksFromUs(uint64_t(1) << 32, divisor);
    return std::min(TicksFromUs(startUs, divisor), wrapTick - 3 * 256);
}

}  // namespace

AnalyzerStream::AnalyzerStream(AnalyzerConfig config, SupplyReader supply)
    : config_(Normalized(std::move(config))),
      supply_(std::move(supply)),
      startUs_(config_.startTimeUs),
      startTicks_(double(startUs_) * kClockPerUs / double(config_.tickDivisor)),
      ticksPerNs_(kClockPerUs / 1000.0 / double(config_.tickDivisor)),
      // While both lines idle their blocks alternate, CC1 taking number 0
      // first; CC2's fifth block is the one that meets the next number 0.
      channels_{EdgeChannel(IdleSince(startUs_, config_.tickDivisor), config_.tickDivisor, 0),
                EdgeChannel(IdleSince(startUs_, config_.tickDivisor), config_.tickDivisor, 4)}
{
    if (config_.keepEdgeTicks) {
        channels_[0].LogTicksTo(&tickLog_[0]);
        channels_[1].LogTicksTo(&tickLog_[1]);
    }
}

uint64_t AnalyzerStream::TickAt(double relNs) const
{
    return uint64_t(startTicks_ + relNs * ticksPerNs_);  // both positive: truncation is floor
}

void AnalyzerStream::AddEdges(int channel, std::span<const double> edgeNs)
{
    for (double t : edgeNs)
        channels_[size_t(channel)].AddEdgeTick(TickAt(t));
}

void AnalyzerStream::AddEdgeTicks(int channel, std::span<const uint64_t> ticks)
{
    for (uint64_t t : ticks)
        channels_[size_t(channel)].AddEdgeTick(t);
}

void AnalyzerStream::Produce(uint64_t untilNs, std::vector<uint8_t>& out)
{
    const uint64_t limit = TickAt(double(untilNs));
    for (EdgeChannel& channel : channels_)
        channel.ProduceUntil(limit);
    const uint64_t untilUs = untilNs / 1000;
    for (;;) {
        const int c = PickChannel();
        uint64_t edgeUs = UINT64_MAX;
        if (c >= 0) {
            const uint64_t endTick = channels_[size_t(c)].Ready().front().endTick;
            const uint64_t endUs = UsFromTicks(endTick, config_.tickDivisor);
            edgeUs = endUs > startUs_ ? endUs - startUs_ : 0;
        }
        if (nextSampleUs_ <= untilUs && nextSampleUs_ <= edgeUs) {
            ProduceSamplesUntil(nextSampleUs_, out);
        } else if (c >= 0) {
            EmitEdgeBlock(c, out);
        } else {
            return;
        }
    }
}

void AnalyzerStream::ProduceSamplesUntil(uint64_t relUs, std::vector<uint8_t>& out)
{
    while (nextSampleUs_ <= relUs) {
        SampleRecord r = supply_ ? supply_(nextSampleUs_) : SampleRecord{};
        r.timeStampUs = uint32_t(startUs_ + nextSampleUs_);
        samples_[size_t(sampleCount_++)] = r;
        nextSampleUs_ += uint64_t(config_.samplingIntervalMs) * 1000;
        if (sampleCount_ < config_.samplesPerBlock)
            continue;
        uint8_t block[kBlockBytes] = {};
        PutLe16(block, uint16_t(0x2000 | sampleCount_));
        for (int k = 0; k < sampleCount_; ++k) {
            const SampleRecord& s = samples_[size_t(k)];
            uint8_t* p = block + 2 + 16 * k;
            PutLe32(p, s.timeStampUs);
            PutLe16(p + 4, s.vbusMv);
            PutLe16(p + 6, uint16_t(s.vbusRaw));
            PutLe16(p + 8, s.cc1Mv);
            PutLe16(p + 10, uint16_t(s.cc1Raw));
            PutLe16(p + 12, s.cc2Mv);
            PutLe16(p + 14, uint16_t(s.cc2Raw));
        }
        out.insert(out.end(), block, block + kBlockBytes);
        sampleCount_ = 0;
    }
}

int AnalyzerStream::PickChannel()
{
    // The channel whose next block ranks lowest (earliest on a tie); a
    // negative rank leaves a channel out.
    auto pick = [this](auto rank) {
        int best = -1;
        int bestRank = 0;
        for (int c = 0; c < 2; ++c) {
            const auto& ready = channels_[size_t(c)].Ready();
            const int r = ready.empty() ? -1 : rank(c, ready.front());
            if (r < 0)
                continue;
            if (best < 0 || r < bestRank ||
                (r == bestRank && ready.front().endTick < channels_[size_t(best)].Ready().front().endTick)) {
                best = c;
                bestRank = r;
            }
        }
        return best;
    };
    auto timed = [this](int c) { return hostAnchored_[size_t(c)]; };
    if (!timed(0) && !timed(1) && (blockNumber_ & 7) != 0 &&
        pick([](int, const EdgeChannel::Block& b) { return b.anchorable ? 0 : -1; }) >= 0) {
        // Nothing is timed, so jumping to the next number 0 costs the host
        // nothing and lets this block anchor its line now.
        blockNumber_ = (blockNumber_ | 7) + 1;
    }
    if ((blockNumber_ & 7) != 0) {
        // A block of an untimed channel that cannot anchor it is skipped by
        // the host anyway: send it first, so that the next slot 0 finds a
        // fresh block of that channel; keep back one that can anchor.
        return pick([&](int c, const EdgeChannel::Block& b) { return timed(c) ? 1 : b.anchorable ? 2 : 0; });
    }
    // A block with sequence number 0 anchors a channel the host has not timed
    // yet; give that slot only to a block that anchors it exactly.
    int c = pick([&](int ch, const EdgeChannel::Block& b) { return !timed(ch) && b.anchorable ? 0 : -1; });
    if (c >= 0)
        return c;
    // An untimed line's next block may anchor it: worth a short wait, but not
    // at the cost of holding back a busy line's traffic.
    const size_t held = channels_[0].Ready().size() + channels_[1].Ready().size();
    for (int u = 0; u < 2; ++u) {
        if (!timed(u) && channels_[size_t(u)].Ready().empty() && held < kMaxHeldBlocks)
            return -1;
    }
    c = pick([&](int ch, const EdgeChannel::Block&) { return timed(ch) ? 0 : -1; });
    if (c >= 0)
        return c;
    if (!timed(0) && !timed(1)) {
        // Nothing is timed, so skipping a number costs the host nothing, while
        // waiting for an anchoring block could hold the stream back for long.
        ++blockNumber_;
        return PickChannel();
    }
    return -1;
}

bool AnalyzerStream::IsLost(uint64_t number) const
{
    return std::binary_search(config_.lostEdgeBlocks.begin(), config_.lostEdgeBlocks.end(), number);
}

void AnalyzerStream::EmitEdgeBlock(int c, std::vector<uint8_t>& out)
{
    EdgeChannel& channel = channels_[size_t(c)];
    const EdgeChannel::Block b = channel.Ready().front();
    channel.Ready().pop_front();
    const uint64_t number = blockNumber_;
    ++blockNumber_;
    if (IsLost(number)) {
        // The host sees the gap in the numbering and restarts both channels.
        hostAnchored_ = {false, false};
        return;
    }
    const uint16_t seq = uint16_t(number & 7);
    const uint16_t counter = uint16_t((number >> 3) & 0xFF);
    uint32_t stamp = uint32_t(UsFromTicks(b.startTick, config_.tickDivisor));
    if (seq == 0 && !hostAnchored_[size_t(c)]) {
        stamp = b.anchorStamp;
        hostAnchored_[size_t(c)] = true;
    }
    uint8_t* p = &*out.insert(out.end(), kBlockBytes, uint8_t(0));
    PutLe16(p, uint16_t(seq | counter << 4 | uint16_t(c) << 14));
    PutLe32(p + 2, stamp);
    PutLe16(p + 6, config_.tickDivisor == 20 ? 0 : uint16_t(config_.tickDivisor - 1));
    std::copy(b.bytes.begin(), b.bytes.end(), p + 8);
}

}  // namespace kovaro::sim
