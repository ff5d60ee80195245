#include "interop/record_edges.h"

#include <fstream>

#include "capture/block.h"
#include "capture/edge_stream.h"

namespace kovaro::interop {

namespace {

constexpr size_t kReadBytes = 1 << 20;

// Turns each finished packet into edge times at once and gives its edge
// storage back, so that memory follows the edges, not the packets.
class EdgeCollector : public PacketSink {
public:
    explicit EdgeCollector(RecordEdges& out) : out_(out) {}
    void SetStream(EdgeStream* stream) { stream_ = stream; }

    bool InsertPacket(std::unique_ptr<EdgePacket> p) override
    {
        if (!out_.tickDivisor)
            out_.tickDivisor = p->tickDivisor;
        std::vector<uint64_t>& clocks = out_.clocks[size_t(p->channel & 1)];
        const uint64_t d = uint64_t(p->tickDivisor);
        uint64_t tick = p->startTick;
        // A line re-timed after a lost block may land before its last edge; an
        // edge list must not run backwards, so such edges wait for the clock.
        auto push = [&](uint64_t c) { clocks.push_back(clocks.empty() || c > clocks.back() ? c : clocks.back() + 1); };
        push(tick * d);
        for (int32_t i = 0; i < p->edgeCount; ++i) {
            tick += p->edges[size_t(i)].width;
            push(tick * d);
        }
        if (stream_)
            stream_->RecycleEdges(std::move(p->edges));
        return true;
    }

private:
    RecordEdges& out_;
    EdgeStream* stream_ = nullptr;
};

}  // namespace

std::optional<RecordEdges> ReadRecordEdges(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    RecordEdges edges;
    EdgeCollector collector(edges);
    EdgeStream stream(collector);
    collector.SetStream(&stream);
    std::vector<uint8_t> buffer(kReadBytes);
    uint64_t offset = 0;
    for (;;) {
        in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
        const size_t got = size_t(in.gcount()) / kBlockSize * kBlockSize;
        for (size_t k = 0; k < got; k += kBlockSize)
            if (KindOfBlock(&buffer[k]) == BlockKind::Edges)
                stream.ProcessBlock(&buffer[k], offset + k);
        offset += got;
        if (got < buffer.size())
            break;
    }
    stream.EndOpenPackets(offset);
    return edges;
}

}  // namespace kovaro::interop
