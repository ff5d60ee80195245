#pragma once
// Which field tables describe a packet, and where: the segments of the shown
// data, each a table placed at a base bit offset.
//
// The result is a value owned by the caller. The two rows whose value list
// depends on the message (the header's Message Type, the structured VDM
// header's Command) get their list in the segment that holds them, so the
// static tables stay untouched and any number of packets can be described at
// the same time on different threads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "capture/cc_packet.h"
#include "pd/field_table.h"

namespace kovaro {

inline constexpr std::size_t kMaxFieldSegments = 18;

struct FieldSegment {
    int32_t base = 0;    // bit offset of the table's bit 0 in the shown data
    int32_t length = 0;  // the table's total bits; 0 without a table
    const FieldTable* table = nullptr;
    // The row of `table` whose value list this message chooses, and that list.
    const FieldRow* messageRow = nullptr;
    int32_t messageRowList = kNoValueList;

    bool Contains(int32_t bit) const { return bit >= base && bit < base + length; }
    // The value list number that describes `row` in this segment: the
    // message's choice for its per-message row, else the row's own list;
    // kNoValueList when there is none.
    int32_t ValueListOf(const FieldRow& row) const;
    const ValueList* ValueListFor(const FieldRow& row) const;
    // The row at `offset` relative to the base; nullptr when there is none.
    const FieldRow* RowAt(int32_t offset) const;
};

class FieldSegments {
public:
    std::span<const FieldSegment> Segments() const { return {segments_.data(), count_}; }
    std::size_t Count() const { return count_; }
    const FieldSegment& operator[](std::size_t i) const { return segments_[i]; }
    bool BlockMode() const { return blockMode_; }

    // Appends a segment; a list that is already full keeps its segments.
    void Add(int32_t base, const FieldTable* table);
    void Add(int32_t base, FieldTableId id);
    // Gives the row of the most recently added segment the message's list.
    void SetMessageRowList(const FieldRow* row, int32_t valueList);
    void Clear(bool blockMode);

private:
    std::array<FieldSegment, kMaxFieldSegments> segments_{};
    std::size_t count_ = 0;
    bool blockMode_ = false;
};

// Message mode describes `msgBytes`; block mode the reassembled extended data
// block. Reads only the packet (and the capabilities it links to).
FieldSegments BuildSegments(const CCCPacket& packet, bool blockMode);
// The same, into an existing result, so a view can keep one between refills.
void BuildSegments(const CCCPacket& packet, bool blockMode, FieldSegments& segments);

}  // namespace kovaro
