#pragma once
// The text, the emptiness and the sort key of every message list column for
// one packet, and what is built from them: the find command's column search
// and the packet fields of a CSV line.
//
// The idle time (the gap to the previous captured packet) is a fact of the
// list that shows the packet, not of the packet: it depends on the time origin
// and on where the list started counting. The caller passes it; IdleTimeClock
// computes it the way the list does.
#include <cstdint>
#include <string>
#include <string_view>

#include "capture/cc_packet.h"
#include "pd/column_ids.h"
#include "pd/column_table.h"
#include "pd/packet_texts.h"

namespace kovaro {

// A packet recorded without a supply snapshot gets the latest sample at or
// before its display time from its store. True when the packet has supply
// values afterwards.
bool AttachSupplySample(CCCPacket& packet);

// Whether the column has a text for this packet (the supply columns may attach
// a sample to find out). False for an id outside 0-37.
bool ColumnHasText(CCCPacket& packet, int column);

// The conditions of ColumnCondition that hold for the packet, bit
// (1 << condition) each, all in one pass over the packet; the supply
// condition is left out, since testing it may attach a sample.
uint32_t ColumnConditionsOf(const CCCPacket& packet);

// The column's text; empty when its condition fails or the id lies outside
// 0-37. reverseCurrent is the user's VBUS current direction choice.
std::string ColumnText(CCCPacket& packet, int column, bool reverseCurrent, int64_t idleTimeUs = 0);

// A column text that fits on the stack.
struct ShortText {
    char chars[kTimeTextMax];
    size_t size = 0;
    std::string_view view() const { return {chars, size}; }
};

// What a column that shows a count, a time or the CRC is written from: the
// count or the time in microseconds (the CRC is read from the packet); None
// for every other column.
struct ColumnNumber {
    enum Kind : uint8_t { None, Decimal, Time, Channel, Crc } kind = None;
    int64_t value = 0;
};
ColumnNumber NumberOfColumn(const CCCPacket& packet, ColumnId column, int64_t idleTimeUs);
// The same as a kind and a reading, for a search that reads it per packet.
struct ColumnNumberReader {
    ColumnNumber::Kind kind = ColumnNumber::None;
    int64_t (*read)(const CCCPacket& packet, int64_t idleTimeUs) = nullptr;
};
ColumnNumberReader NumberReaderOf(ColumnId column);

// The text of the columns that show a count, a time or the CRC, written
// without a formatted print or an allocation (ColumnText shows the same);
// false for every other column. The column's condition is not tested.
bool WriteNumberText(const CCCPacket& packet, ColumnId column, int64_t idleTimeUs, ShortText& text);
// For those columns, a length that no piece of the text between two spaces
// exceeds, found without writing it; 0 for every other column.
size_t NumberTextLongestPiece(const CCCPacket& packet, ColumnId column, int64_t idleTimeUs);

// The numeric key the list sorts the column by; -1 means no value.
int64_t ColumnSortKey(CCCPacket& packet, int column, int64_t idleTimeUs = 0);

// The lowest ColumnId whose text contains `text`, ignoring the case of ASCII
// letters; -1 when none does. Every column is searched, shown or not. A
// search over many packets prepares its text once, in a ColumnSearch.
int FindColumnContaining(CCCPacket& packet, std::string_view text, bool reverseCurrent, int64_t idleTimeUs = 0);

// The packet fields of one CSV line: ,"text" per column of CsvColumns(table,
// onlyShown), quotes inside a text left as they are, no line end.
std::string CsvRow(CCCPacket& packet, bool onlyShown, bool reverseCurrent, int64_t idleTimeUs = 0,
                   const ColumnTable& table = columnTable);

// Idle times as the message list computes them while it appends packets in
// store order: each packet's display time minus the end of the packet before
// it, the first measured from time 0.
class IdleTimeClock {
public:
    int64_t Next(const CCCPacket& packet);
    void Reset() { previousEndUs_ = 0; }

private:
    int64_t previousEndUs_ = 0;
};

}  // namespace kovaro
