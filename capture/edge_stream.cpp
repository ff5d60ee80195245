#include "capture/edge_stream.h"

#include <algorithm>

#include "capture/block.h"

namespace kovaro {
namespace {

constexpr uint64_t kTicksPerUsTimesDivisor = 48;  // the edge counter runs at 48 MHz / divisor
constexpr uint64_t kIdleGapTickDivisorProduct = 480;
constexpr int kMinEdgesToKeep = 4;
constexpr size_t kSpareEdgeBuffers = 4;

}  // namespace

EdgeStream::EdgeStream(PacketSink& sink, const CCaptureStore* store) : sink_(sink), store_(store) {}

void EdgeStream::Clear()
{
    for (Channel& ch : channels_)
        ch = Channel();
    numbered_ = false;
    unusableBlocks_ = 0;
    SetTickDivisor(kDefaultTickDivisor);
}

void EdgeStream::ResetTiming()
{
    for (Channel& ch : channels_) {
        ch.anchored = false;
        ch.refFromTicks = false;
        ch.primed = false;
        ch.repeatCount = 0;
        ch.ticksSinceEdge = 0;
    }
}

void EdgeStream::SetTickDivisor(int divisor)
{
    if (divisor == tickDivisor_)
        return;
    // Times reached so far were counted with the old divisor.
    for (Channel& ch : channels_) {
        ch.refTime = RefTime(ch);
        ch.refFromTicks = false;
    }
    tickDivisor_ = divisor;
    gapTicks_ = (kIdleGapTickDivisorProduct + uint64_t(divisor) - 1) / uint64_t(divisor);
}

uint64_t EdgeStream::RefTime(const Channel& ch) const
{
    return ch.refFromTicks ? ch.tickPos * uint64_t(tickDivisor_) / kTicksPerUsTimesDivisor : ch.refTime;
}

void EdgeStream::Anchor(Channel& ch)
{
    ch.anchored = true;
    ch.refFromTicks = false;
    ch.refTime = ch.blockTime;
    ch.tickPos = ch.blockTime * kTicksPerUsTimesDivisor / uint64_t(tickDivisor_);
}

bool EdgeStream::ContinuesNumbering(uint8_t counter, uint8_t sequence) const
{
    if (!numbered_)
        return false;
    const uint8_t nextSequence = uint8_t((lastSequence_ + 1) % 8);
    if (counter == lastCounter_ && sequence == nextSequence)
        return true;
    return counter == uint8_t(lastCounter_ + 1) && sequence == 0 && nextSequence == 0;
}

uint64_t EdgeStream::EarliestStartToCome() const
{
    uint64_t earliest = UINT64_MAX;
    for (const Channel& ch : channels_) {
        earliest = std::min({earliest, RefTime(ch), ch.blockTime});
        if (ch.open)
            earliest = std::min(earliest, ch.open->startTimeAbs);
    }
    return earliest;
}

void EdgeStream::ProcessBlock(const uint8_t* block, uint64_t fileOffset)
{
    const EdgeBlockHeader h = ReadEdgeBlockHeader(block);
    SetTickDivisor(h.tickDivisor);

    if (!ContinuesNumbering(h.counter, h.sequence)) {
        // Blocks were lost: whatever was open cannot be completed.
        if (numbered_) {
            ++unusableBlocks_;
            for (Channel& c : channels_)
                c.waitsAfterBreak = true;
        }
        EndOpenPackets(fileOffset);
        ResetTiming();
    }
    numbered_ = true;
    lastCounter_ = h.counter;
    lastSequence_ = h.sequence;

    Channel& ch = channels_[size_t(h.channel)];
    ch.blockTime = ch.clock.Extend(h.timeStamp);
    if (!ch.anchored) {
        if (h.sequence != 0) {
            if (ch.waitsAfterBreak)
                ++unusableBlocks_;
            return;
        }
        ch.waitsAfterBreak = false;
        Anchor(ch);
    } else if (h.sequence == 0 && !ch.open) {
        // Keeps the tick clock tied to the microsecond clock while idle, but
        // never moves it in the middle of a packet.
        const uint64_t ref = RefTime(ch);
        const uint64_t drift = ch.blockTime > ref ? ch.blockTime - ref : ref - ch.blockTime;
        if (drift > kReanchorUs)
            Anchor(ch);
    }

    if (h.sequence == 0) {
        ch.priorResumeOffset = ch.resumeOffset;
        ch.resumeOffset = fileOffset;
    }
    ProcessBytes(ch, h.channel, block + kEdgeBytesOffset, fileOffset);
}

void EdgeStream::ProcessBytes(Channel& ch, int channel, const uint8_t* bytes, uint64_t fileOffset)
{
    size_t i = 0;
    if (!ch.primed) {
        // The first byte only tells where the counter stands.
        ch.primed = true;
        ch.lastByte = bytes[0];
        ch.lastEdgeByte = bytes[0];
        i = 1;
    }
    ch.refFromTicks = true;

    // Working copies in locals: the edge entries are written through byte-sized
    // fields, which the compiler must otherwise assume to alias this state.
    uint8_t lastByte = ch.lastByte;
    uint8_t lastEdgeByte = ch.lastEdgeByte;
    uint32_t repeatCount = ch.repeatCount;
    uint64_t sinceEdge = ch.ticksSinceEdge;
    uint64_t tickPos = ch.tickPos;
    EdgePacket* open = ch.open.get();
    EdgeEntry* entries = open ? open->edges.data() : nullptr;
    int32_t entryCount = open ? open->edgeCount : 0;
    bool edgeInBlock = false;
    const uint64_t gapTicks = gapTicks_;
    auto store = [&] {
        ch.lastByte = lastByte;
        ch.lastEdgeByte = lastEdgeByte;
        ch.repeatCount = repeatCount;
        ch.ticksSinceEdge = sinceEdge;
        ch.tickPos = tickPos;
        if (open) {
            open->edgeCount = entryCount;
            open->edges.resize(entryCount);
            if (edgeInBlock)
                open->lastByteOffset = fileOffset + kBlockSize - 1;
        }
    };

    for (; i < kEdgeBytesPerBlock; ++i) {
        // Inside a message nearly every byte is an edge that adds one entry to
        // the open packet. Runs of them, right after an edge, take a loop of
        // their own: there the last byte is the last edge byte, so a repeated
        // byte (a filler) shows as a delta of 0. It and a gap that ends the
        // packet are left to the full step below.
        if (entries && sinceEdge == 0 && lastByte == lastEdgeByte &&
            entryCount + int32_t(kEdgeBytesPerBlock - i) <= kMaxEdgeEntries) {
            const size_t runStart = i;
            for (; i < kEdgeBytesPerBlock; ++i) {
                const uint8_t b = bytes[i];
                const uint32_t delta = uint8_t(b - lastByte);
                if (delta == 0 || delta >= gapTicks)
                    break;
                tickPos += delta;
                StoreEntry(entries[entryCount++], uint8_t(delta), 0, kNoBit);
                lastByte = b;
            }
            if (i > runStart) {
                lastEdgeByte = lastByte;
                repeatCount = 0;
                edgeInBlock = true;
            }
            if (i == kEdgeBytesPerBlock)
                break;
        }
        // Between packets the line idles: a run of fillers adds up in one go,
        // the first as any filler, every later one a whole counter period.
        if (!open && bytes[i] == lastByte) {
            size_t runEnd = i + 1;
            while (runEnd < kEdgeBytesPerBlock && bytes[runEnd] == lastByte)
                ++runEnd;
            const uint32_t fillers = uint32_t(runEnd - i);
            ++repeatCount;
            uint64_t ticks = lastEdgeByte > 0 ? 256u - lastEdgeByte : (repeatCount >= 2 ? 256u : 0u);
            ticks += uint64_t(fillers - 1) * 256u;
            repeatCount += fillers - 1;
            lastEdgeByte = 0;
            sinceEdge += ticks;
            tickPos += ticks;
            i = runEnd - 1;
            continue;
        }

        const uint8_t b = bytes[i];
        const bool edge = b != lastByte;
        uint32_t delta;
        if (edge) {
            // Ticks since the last edge byte, across a counter wrap when smaller.
            repeatCount = 0;
            delta = uint8_t(b - lastEdgeByte);
            lastEdgeByte = b;
        } else {
            // A repeated byte marks a counter wrap without an edge: the first one
            // covers the rest of the period after the edge, each later one a whole period.
            ++repeatCount;
            delta = lastEdgeByte > 0 ? 256u - lastEdgeByte : (repeatCount >= 2 ? 256u : 0u);
            lastEdgeByte = 0;
        }
        sinceEdge += delta;
        tickPos += delta;
        lastByte = b;

        if (open && sinceEdge >= gapTicks) {
            store();
            FinishAtGap(ch, fileOffset);
            open = nullptr;
            entries = nullptr;
            edgeInBlock = false;
        }
        if (!edge)
            continue;
        if (open) {
            if (entryCount < kMaxEdgeEntries) {
                if (!entries) {
                    open->edges = TakeEdgeStorage();
                    entries = open->edges.data();
                }
                StoreEntry(entries[entryCount++], uint8_t(sinceEdge), 0, kNoBit);
            }
        } else {
            store();
            open = OpenPacket(ch, channel, fileOffset, i == 0);
            entries = nullptr;
            entryCount = 0;
        }
        edgeInBlock = true;
        sinceEdge = 0;
    }
    store();
}

EdgePacket* EdgeStream::OpenPacket(Channel& ch, int channel, uint64_t fileOffset, bool atFirstByte)
{
    // The opening edge adds no entry: entries are the pulses between edges.
    if (sparePacket_) {
        ch.open = std::move(sparePacket_);
        ch.open->Renew();
    } else {
        ch.open = std::make_unique<EdgePacket>();
    }
    EdgePacket& p = *ch.open;
    p.store = store_;
    p.startTimeAbs = RefTime(ch);
    p.startTick = ch.tickPos;
    p.channel = channel;
    p.tickDivisor = tickDivisor_;
    p.firstBlockOffset = fileOffset;
    // A fresh reader only takes a block's first byte as the counter's position,
    // so a packet opening there must be read from the block numbered 0 before.
    p.resumeBlockOffset = atFirstByte && ch.resumeOffset == fileOffset ? ch.priorResumeOffset : ch.resumeOffset;
    return &p;
}

void EdgeStream::FinishAtGap(Channel& ch, uint64_t fileOffset)
{
    std::unique_ptr<EdgePacket> p = std::move(ch.open);
    p->closeBlockOffset = fileOffset;
    if (p->edgeCount < kMinEdgesToKeep) {
        RecycleEdges(std::move(p->edges));
        RecyclePacket(std::move(p));
        return;
    }
    sink_.InsertPacket(std::move(p));
}

void EdgeStream::EndOpenPackets(uint64_t fileOffset)
{
    for (Channel& ch : channels_) {
        if (ch.open) {
            ch.open->closeBlockOffset = fileOffset;
            sink_.InsertPacket(std::move(ch.open));
        }
    }
}

EdgeBuffer EdgeStream::TakeEdgeStorage()
{
    EdgeBuffer edges;
    if (!spareEdges_.empty()) {
        edges = std::move(spareEdges_.back());
        spareEdges_.pop_back();
    } else {
        edges.Allocate();
    }
    return edges;
}

void EdgeStream::RecycleEdges(EdgeBuffer edges)
{
    if (edges.capacity() == 0 || spareEdges_.size() >= kSpareEdgeBuffers)
        return;
    edges.clear();
    spareEdges_.push_back(std::move(edges));
}

}  // namespace kovaro
