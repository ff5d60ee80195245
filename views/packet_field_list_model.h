#pragma once
// The fields of the selected packet, restricted to the part selected in the
// packet tree, as rows of seven texts: bit offset, length, name, value,
// description, and the bits as hexadecimal bytes and as characters. The widget
// only shows the rows.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/cc_packet.h"
#include "pd/field_decoder.h"
#include "pd/field_segments.h"
#include "views/selection_code.h"

namespace kovaro {

struct FieldListColumn {
    std::string_view title;
    int width;  // pixels
};

enum FieldListColumnIndex : int {
    kFieldColumnOffset,
    kFieldColumnLength,
    kFieldColumnName,
    kFieldColumnValue,
    kFieldColumnDescription,
    kFieldColumnHex,
    kFieldColumnAscii,
    kFieldColumnCount
};

inline constexpr std::array<FieldListColumn, kFieldColumnCount> kFieldListColumns = {{
    {"Offset [bits]", 50},
    {"Length [bits]", 50},
    {"Field name", 200},
    {"Value", 200},
    {"Description", 300},
    {"HEX", 100},
    {"ASCII", 100},
}};

using FieldListRow = std::array<std::string, kFieldColumnCount>;

// The bits the field list shows for a selection.
struct FieldListRange {
    bool blockMode = false;
    int32_t first = 0;
    int32_t count = 0;
};

// A code no node carries shows nothing.
FieldListRange RangeForSelection(const CCCPacket& packet, uint32_t selectionCode);

class PacketFieldListModel {
public:
    // Rebuilds every row from scratch; no packet leaves the list empty.
    void Refill(const CCCPacket* packet, uint32_t selectionCode);

    const CCCPacket* Packet() const { return packet_; }
    const std::vector<FieldListRow>& Rows() const { return rows_; }
    // The segments of the last refill.
    const FieldSegments& Segments() const { return segments_; }
    FieldListRange Range() const { return range_; }

private:
    void Walk(const ShownData& data);
    void Emit(const ShownData& data, const FieldSegment& segment, const FieldRow& row, int32_t p, int32_t end);

    const CCCPacket* packet_ = nullptr;
    std::vector<FieldListRow> rows_;
    FieldSegments segments_;
    FieldListRange range_;
};

}  // namespace kovaro
