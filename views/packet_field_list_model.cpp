#include "views/packet_field_list_model.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "pd/message_header.h"

namespace kovaro {
namespace {

constexpr int32_t kPieceBits = 128;
constexpr int32_t kChunkBits = 32;

// The row texts are printf formats ("%d", "%0NX"); these produce the same
// characters without a format parser, into a small buffer that becomes the
// cell in one piece, since a refill formats hundreds of them.
class CellText {
public:
    CellText& Decimal(int64_t value)
    {
        const auto result = std::to_chars(cursor_, end_, value);
        cursor_ = result.ptr;
        return *this;
    }
    // "%0<minDigits>X"
    CellText& Hex(uint32_t value, int minDigits)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        int digits = 1;
        while (digits < 8 && (value >> (4 * digits)) != 0)
            ++digits;
        digits = std::max(digits, minDigits);
        if (end_ - cursor_ < digits)
            return *this;
        for (int i = digits - 1; i >= 0; --i)
            *cursor_++ = kDigits[(value >> (4 * i)) & 0xF];
        return *this;
    }
    CellText& Char(char c)
    {
        if (cursor_ != end_)
            *cursor_++ = c;
        return *this;
    }
    CellText& Text(std::string_view text)
    {
        const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(end_ - cursor_));
        std::memcpy(cursor_, text.data(), n);
        cursor_ += n;
        return *this;
    }
    void AssignTo(std::string& cell) const { cell.assign(buffer_, std::size_t(cursor_ - buffer_)); }

private:
    // A 128-bit piece: 16 bytes as "XX " (or up to "FFFFFFFF " each when a
    // missing block reads all ones), and four chunks of value.
    char buffer_[160];
    char* cursor_ = buffer_;
    char* const end_ = buffer_ + sizeof buffer_;
};

// Printable in the C locale.
constexpr bool Printable(uint32_t c) { return c >= 0x20 && c <= 0x7E; }

int CountedBytes(const CCCPacket& packet) { return std::clamp<int>(packet.msgByteCount, 0, kMaxMsgBytes); }

// The value of a 32-bit chunk of a piece, printed by its own width.
void AppendChunk(CellText& out, uint32_t value, int32_t width, bool wholeFieldFitsWord)
{
    const int digits = std::min(8, (width + 3) / 4);
    out.Hex(value, digits).Char('h');
    // Wide fields show their full words in hexadecimal only; narrower chunks,
    // and every chunk of a field that fits one word, also in decimal.
    if (digits == 8 && !wholeFieldFitsWord)
        return;
    out.Text(" (").Decimal(int32_t(value)).Char(')');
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

        CellText offset;
        offset.Decimal(start);
        if (n != 1)
            offset.Text("..").Decimal(start + m - 1);
        offset.AssignTo(out[kFieldColumnOffset]);

        CellText length;
        length.Decimal(m).AssignTo(out[kFieldColumnLength]);

        std::string& name = out[kFieldColumnName];
        name = row.name;
        if (n > 32) {
            CellText bytes;
            bytes.Char('[').Decimal(kPieceBits * j / 8).Text("..").Decimal((kPieceBits * j + m) / 8 - 1).Char(']');
            std::string range;
            bytes.AssignTo(range);
            name += range;
        }

        CellText value;
        for (int32_t c = 0; c < m; c += kChunkBits) {
            const int32_t width = std::min(kChunkBits, m - c);
            if (c != 0)
                value.Text(" - ");
            AppendChunk(value, data.Value(start + c, width), width, n <= 32);
        }
        value.AssignTo(out[kFieldColumnValue]);

        if (list)
            out[kFieldColumnDescription] = DescribeValue(data.Value(start, std::min(m, kChunkBits)), list);

        CellText hex;
        CellText ascii;
        for (int32_t s = 0; s < m; s += 8) {
            const uint32_t byte = data.Value(start + s, std::min(int32_t(8), m - s));
            hex.Hex(byte, 2).Char(' ');
            ascii.Char(Printable(byte) ? char(byte) : '.');
        }
        hex.AssignTo(out[kFieldColumnHex]);
        ascii.AssignTo(out[kFieldColumnAscii]);
    }
}

}  // namespace kovaro
