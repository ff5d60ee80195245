// Loads arbitrary bytes as a record file, then computes everything the views
// and the export show of every packet: the column texts and sort keys, the
// CSV row, the description and dumps, the field segments of both modes, the
// tree and the field list of each of its nodes. Once with the store keeping
// everything, once with auto-remove keeping only a few packets, so that
// packets whose linked capabilities or earlier chunks are gone are described
// too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "memory_file.h"
#include "pd/column_text.h"
#include "pd/field_decoder.h"
#include "pd/field_segments.h"
#include "pd/packet_texts.h"
#include "views/packet_field_list_model.h"
#include "views/packet_tree_model.h"

namespace {

using namespace kovaro;

struct Limits {
    int32_t maxPd;
    int32_t maxVbus;
    bool autoRemove;
};
constexpr Limits kLimits[] = {
    {CCaptureStore::kDefaultMaxPdCount, CCaptureStore::kDefaultMaxVbusCount, false},
    {3, 20, true},
};

// Keeps the optimizer from dropping texts nobody reads.
size_t sink = 0;

void Consume(const std::string& text) { sink += text.size(); }

void DescribeSegments(const CCCPacket& packet, bool blockMode)
{
    const FieldSegments segments = BuildSegments(packet, blockMode);
    const ShownData data = blockMode ? ShownData::Block(packet) : ShownData::Message(packet);
    for (const FieldSegment& segment : segments.Segments()) {
        if (!segment.table)
            continue;
        for (int32_t offset = 0; offset < segment.length; ++offset) {
            if (const FieldRow* row = segment.RowAt(offset)) {
                const uint32_t value = data.Value(segment.base + offset, std::min(row->bitLength, 32));
                Consume(DescribeValue(value, segment.ValueListFor(*row)));
            }
        }
    }
}

void VisitNodes(const std::vector<PacketTreeNode>& nodes, PacketTreeModel& tree)
{
    for (const PacketTreeNode& node : nodes) {
        tree.Select(node.code);
        VisitNodes(node.children, tree);
    }
}

void DescribePacket(CCCPacket& packet, int64_t idleUs)
{
    for (int column = 0; column < kColumnCount; ++column) {
        Consume(ColumnText(packet, column, false, idleUs));
        Consume(ColumnText(packet, column, true, idleUs));
        sink += size_t(ColumnSortKey(packet, column, idleUs));
        sink += ColumnHasText(packet, column);
    }
    sink += size_t(FindColumnContaining(packet, "Sink", false, idleUs));
    Consume(CsvRow(packet, false, false, idleUs));
    Consume(CsvRow(packet, true, true, idleUs));
    Consume(DescriptionText(packet));
    Consume(DataObjectsText(packet));
    Consume(ExtendedDataHex(packet));
    Consume(MessageBytesHex(packet));
    Consume(MessageBytesAscii(packet));
    Consume(BitsText(packet));
    DescribeSegments(packet, false);
    DescribeSegments(packet, true);

    PacketTreeModel tree;
    PacketFieldListModel fields;
    tree.SetSelectionListener([&](uint32_t code) {
        fields.Refill(tree.Packet(), code);
        for (const FieldListRow& row : fields.Rows())
            for (const std::string& cell : row)
                Consume(cell);
    });
    tree.Rebuild(&packet);
    VisitNodes(tree.Nodes(), tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::MemoryFile file(data, size);
    if (file.Path().empty())
        return 0;
    for (const Limits& limits : kLimits) {
        CCaptureStore store;
        store.ApplyLimits(limits.maxPd, limits.maxVbus, limits.autoRemove, limits.autoRemove);
        store.Load(file.Path());
        IdleTimeClock clock;
        for (size_t i = 0; i < store.PacketCount(); ++i) {
            CCCPacket& packet = *store.PacketAt(i);
            DescribePacket(packet, clock.Next(packet));
        }
    }
    return 0;
}
