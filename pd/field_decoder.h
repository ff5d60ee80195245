#pragma once
// Reading field values out of the shown data of a packet and describing them
// through value lists.
//
// The shown data is either the message bytes (header first) or the reassembled
// extended data block of a chunked message. Bit b is bit (b mod 8) of byte
// b / 8, and a field of n bits at bit p has bit p as its least significant bit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/cc_packet.h"
#include "pd/field_table.h"

namespace kovaro {

// A value read where a block should be but none was reassembled.
inline constexpr uint32_t kMissingBlockValue = 0xFFFFFFFFu;

class ShownData {
public:
    // The counted bytes of `msgBytes` (never the CRC behind them), and at
    // least the two header bytes, which every description of the packet reads.
    // A data object the header announces but the packet does not carry reads
    // as 0.
    static ShownData Message(const CCCPacket& packet);
    // The reassembled block, `extTotalSize` bytes as far as the buffer holds
    // them; a packet without a buffer gives a missing block.
    static ShownData Block(const CCCPacket& packet);

    // The value of `bitCount` bits (at most 32) at bit `bitOffset`. Bits
    // outside the data read as 0; in a missing block every value is
    // kMissingBlockValue, whatever its width.
    uint32_t Value(int32_t bitOffset, int32_t bitCount) const;
    // Byte i of the data; 0 outside it.
    uint8_t Byte(int32_t i) const;

    bool MissingBlock() const { return missing_; }
    std::size_t Size() const { return size_; }

private:
    ShownData(const uint8_t* bytes, std::size_t size, bool missing) : bytes_(bytes), size_(size), missing_(missing) {}

    const uint8_t* bytes_;
    std::size_t size_;
    bool missing_;
};

// Every entry of the list whose value equals (value & mask) contributes its
// text, formatted with value x multiplier, joined with ", ". Empty without a
// list.
std::string DescribeValue(uint32_t value, const ValueList* list);
// By the row's own value list; rows whose list is chosen per message have none
// here: ask the segment that holds the row (FieldSegment::ValueListFor).
std::string DescribeValue(uint32_t value, const FieldRow& row);

// A value list text with its integer placeholder filled: "%d" takes the
// argument, "%%" is a percent sign; everything else is copied.
void AppendValueText(std::string& out, std::string_view text, int32_t argument);

}  // namespace kovaro
