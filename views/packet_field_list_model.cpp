#include "views/packet_field_list_model.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "pd/message_header.h"

namespace kovaro {
namespace {

constexpr int32_t kPieceBits = 128;
constexpr int32_t kChunkBits = 32;

// The row texts are printf formats ("%d", "%0NX"); these produce the same
// characters without a format parser, since a refill formats hundreds of them.
void AppendDecimal(std::string& out, int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// "%0<minDigits>X"
void AppendHex(std::string& out, uint32_t value, int minDigits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buffer[8];
    int count = 0;
    do {
        buffer[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < minDigits; ++i)
        out += '0';
    while (count > 0)
        out += buffer[--count];
}

// Printable in the C locale.
constexpr bool Printable(uint32_t c) { return c >= 0x20 && c <= 0x7E; }

int CountedBytes(const CCCPacket& packet) { return std::clamp(packet.msgByteCount, 0, kMaxMsgBytes); }

// The value of a 32-bit chunk of a piece, printed by its own width.
void AppendChunk(std::string& out, uint32_t value, int32_t width, bool wholeFieldFitsWord)
{
    int digits;
    if (width <= 4)
        digits = 1;
    else if (width <= 8)
        digits = 2;
    else if (width <= 12)
        digits = 3;
    else if (width <= 16)
        digits = 4;
    else if (width <= 20)
        digits = 5;
    else if (width <= 24)
        digits = 6;
    else if (width <= 28)
        digits = 7;
    else
        digits = 8;
    AppendHex(out, value, digits);
    out += 'h';
    // Wide fields show their full words in hexadecimal only; narrower chunks,
    // and every chunk of a field that fits one word, also in decimal.
    if (digits == 8 && !wholeFieldFitsWord)
        return;
    out += " (";
    AppendDecimal(out, int32_t(value));
    out += ')';
}

}  // namespace

FieldListRange RangeForSelection(const CCCPacket& packet, uint32_t code)
{
    const int32_t messageBits = CountedBytes(packet) * 8;
    const uint32_t kind = SelectionKind(code);
    const uint32_t low = code & ~kSelectKindMask;
    const bool indexOnly = (low & ~(kSelectIndexMask << kSelectIndexShift)) == 0;
    switch (kind) {
    case kSelectNone:
    case kSelectPacket:
        if (low == 0)
            return {false, 0, messageBits};
        break;
    case kSelectMessageHeader:
        if (low == 0)
            return {false, 0, 16};
        break;
    case kSelectExtendedHeader:
        if (low == 0)
            return {false, 16, 16};
        break;
    case kSelectExtendedData: {
        const int32_t dataSizeBits = int32_t(ExtHeaderDataSize(extendedHeader(packet))) * 8;
        return {false, 32, std::min(dataSizeBits, messageBits - 32)};
    }
    case kSelectDataObject:
        if (indexOnly)
            return {false, 16 + 32 * SelectionIndex(code), 32};
        break;
    case kSelectBlock: {
        // No extended header announces more than this; a larger size is noise.
        const int32_t size = int32_t(std::min<uint32_t>(packet.extTotalSize, kExtHeaderDataSizeMask));
        return {true, 0, size * 8};
    }
    case kSelectBlockDataObject:
        if (indexOnly)
            return {true, 32 * SelectionIndex(code), 32};
        break;
    default:
        break;
    }
    return {false, 0, 0};
}

void PacketFieldListModel::Refill(const CCCPacket* packet, uint32_t selectionCode)
{
    rows_.clear();
    packet_ = packet;
    range_ = {};
    if (!packet) {
        segments_.Clear(false);
        return;
    }
    range_ = RangeForSelection(*packet, selectionCode);
    BuildSegments(*packet, range_.blockMode, segments_);
    if (range_.count < 1)
        return;
    Walk(range_.blockMode ? ShownData::Block(*packet) : ShownData::Message(*packet));
}

// Walks the range position by position. At each position the last segment
// that contains it decides; when its table has a row starting there, the row
// is shown and the walk continues after it. Where no row starts, the walk
// moves on to the next place where one could: the next row start of a segment
// that contains the position, or the next segment base. Jumping straight to
// the next segment would lose rows of the segment in use, e.g. the extended
// header's fields after its unlisted bit 9 when the extended data has tables.
void PacketFieldListModel::Walk(const ShownData& data)
{
    const int32_t end = range_.first + range_.count;
    const std::span<const FieldSegment> segments = segments_.Segments();
    int32_t p = range_.first;
    while (p < end) {
        const FieldSegment* used = nullptr;
        for (const FieldSegment& segment : segments)
            if (segment.Contains(p))
                used = &segment;
        if (used) {
            if (const FieldRow* row = used->RowAt(p - used->base)) {
                const int32_t shown = std::min(row->bitLength, end - p);
                Emit(data, *used, *row, p, end);
                p += shown;
                continue;
            }
        }
        int32_t next = std::numeric_limits<int32_t>::max();
        for (const FieldSegment& segment : segments) {
            if (segment.base > p) {
                next = std::min(next, segment.base);
            } else if (segment.Contains(p) && segment.table) {
                for (const FieldRow& row : segment.table->rows) {
                    const int32_t start = segment.base + row.bitOffset;
                    if (start > p && start < segment.base + segment.length)
                        next = std::min(next, start);
                }
            }
        }
        if (next >= end)
            break;
        p = next;
    }
}

void PacketFieldListModel::Emit(const ShownData& data, const FieldSegment& segment, const FieldRow& row, int32_t p,
                                int32_t end)
{
    const int32_t n = std::min(row.bitLength, end - p);
    const ValueList* list = segment.ValueListFor(row);
    for (int32_t j = 0; kPieceBits * j < n; ++j) {
        const int32_t start = p + kPieceBits * j;
        const int32_t m = std::min(kPieceBits, n - kPieceBits * j);
        FieldListRow& out = rows_.emplace_back();

        std::string& offset = out[kFieldColumnOffset];
        AppendDecimal(offset, start);
        if (n != 1) {
            offset += "..";
            AppendDecimal(offset, start + m - 1);
        }

        AppendDecimal(out[kFieldColumnLength], m);

        std::string& name = out[kFieldColumnName];
        name = row.name;
        if (n > 32) {
            name += '[';
            AppendDecimal(name, kPieceBits * j / 8);
            name += "..";
            AppendDecimal(name, (kPieceBits * j + m) / 8 - 1);
            name += ']';
        }

        std::string& value = out[kFieldColumnValue];
        for (int32_t c = 0; c < m; c += kChunkBits) {
            const int32_t width = std::min(kChunkBits, m - c);
            if (c != 0)
                value += " - ";
            AppendChunk(value, data.Value(start + c, width), width, n <= 32);
        }

        if (list)
            out[kFieldColumnDescription] = DescribeValue(data.Value(start, std::min(m, kChunkBits)), list);

        std::string& hex = out[kFieldColumnHex];
        std::string& ascii = out[kFieldColumnAscii];
        for (int32_t s = 0; s < m; s += 8) {
            const uint32_t byte = data.Value(start + s, std::min(int32_t(8), m - s));
            AppendHex(hex, byte, 2);
            hex += ' ';
            ascii += Printable(byte) ? char(byte) : '.';
        }
    }
}

}  // namespace kovaro
