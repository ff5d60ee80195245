#pragma once
// The "containing text" search over every column of a packet, prepared once
// per text. The display filter and Find Next run it over a million packets
// per keystroke or step, so it never builds a text it can rule out:
// - a column whose texts are drawn from a fixed set of characters (numbers,
//   times, hex dumps) is skipped when the text holds a character outside it;
// - a column whose text follows from the ordered set and a few header bits
//   (the message type, the ordered set, the roles, the revision) is tested
//   once per such key, when the search is prepared; a packet then looks its
//   answer up;
// - a column whose text follows from one or two supply readings or the unit
//   interval keeps the answers for the values it has met: readings repeat;
// - counts, times and the CRC are written on the stack, the bit dump is
//   searched only where a text that is not all bits can lie, a text of hex
//   digits among the data symbols and the ASCII dump in place;
// - a text of digits lies within one number's digits: a count, a time or
//   the bit count with fewer digits is passed over before its text or any
//   other test, the CRC is matched on its value's nibbles.
// What it finds is exactly what searching every column's full text would.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/cc_packet.h"
#include "pd/column_ids.h"
#include "pd/column_table.h"
#include "pd/column_text.h"

namespace kovaro {

struct ColumnHeaderKey;

// A search is used by one thread at a time: the reading columns remember
// their answers as they go.
class ColumnSearch {
public:
    explicit ColumnSearch(std::string_view text);

    const std::string& text() const { return text_; }

    // The lowest ColumnId whose text contains the text, ignoring the case of
    // ASCII letters; -1 when none does.
    int FirstColumn(CCCPacket& packet, bool reverseCurrent, int64_t idleTimeUs) const;

private:
    enum class Route : uint8_t { Keyed, Reading, Number, Bits, Symbols, Ascii, MessageData, Text };
    struct Candidate {
        ColumnId column;
        ColumnCondition condition;
        Route route;
        // A column whose text follows from the ordered set and some header
        // bits has its answer for every such key.
        const ColumnHeaderKey* keyed;
        std::vector<bool> answers;
        // Count and time columns under a text of digits: the number, read
        // before anything else, must have that many digits.
        ColumnNumberReader digitGate;
        // Reading columns: the answers met so far, one slot per hash of the
        // value, each the value shifted left once with the answer below.
        mutable std::vector<uint64_t> readings;
    };

    static Route RouteOf(int column);
    void PrepareNumbers();
    void PrepareSymbolNibbles();
    bool Contains(std::string_view shown) const;
    bool ReadingContains(CCCPacket& packet, const Candidate& candidate, bool reverseCurrent) const;
    bool HasDigitsFor(const CCCPacket& packet, const Candidate& candidate, int64_t idleTimeUs) const;
    bool NumberContains(const CCCPacket& packet, ColumnId column, int64_t idleTimeUs) const;
    bool CrcContains(const CCCPacket& packet) const;
    bool AsciiContains(const CCCPacket& packet) const;
    bool BitsContain(CCCPacket& packet) const;
    bool SymbolsContain(const CCCPacket& packet) const;
    // Whether the nibbles of `count` bytes, low first, hold symbolNibbles_.
    bool NibblesContain(const uint8_t* bytes, size_t count) const;
    bool ColumnContains(CCCPacket& packet, const Candidate& candidate, bool reverseCurrent,
                        int64_t idleTimeUs) const;

    std::string text_;
    std::string folded_;
    // Only the characters 0 and 1: the bits of the bit dump can hold it.
    bool binary_ = false;
    // Holding a space, it may reach over several pieces of a text.
    bool spaced_ = false;
    // No ASCII letters: the shown text needs no case folding.
    bool caseless_ = false;
    // Only decimal digits: the text lies within the digits of one number,
    // which has at least as many digits as the text, so a magnitude of at
    // least digitFloor_ (saturated where no 64-bit number is that long).
    bool digits_ = false;
    uint64_t digitFloor_ = 0;
    // At most eight hex digits: the CRC's digits are its value's nibbles, so
    // the text is matched as the nibbles nibbleValue_ under nibbleMask_.
    bool crcNibbles_ = false;
    uint32_t nibbleValue_ = 0;
    uint32_t nibbleMask_ = 0;
    // Printable characters, no letters and no dot: the ASCII dump shows them
    // as the bytes they are, so the bytes are searched as they are.
    bool rawAscii_ = false;
    // A text of hex digits that no K-code's text holds: it can only lie in a
    // run of data symbols, whose values these are.
    std::vector<uint8_t> symbolNibbles_;
    // The same, when they fit a word as a message's nibbles lie in its bytes
    // (first nibble lowest): kWordNibbles, as a word loaded at an odd nibble
    // holds 15 whole ones.
    static constexpr size_t kWordNibbles = 15;
    uint64_t symbolNibbleWord_ = 0;
    uint64_t symbolNibbleMask_ = 0;
    // The symbols of the packet at hand, and their list for other texts, the
    // buffers kept between packets.
    mutable std::vector<uint8_t> symbols_;
    mutable std::string symbolText_;
    // The columns that can contain the text at all, in id order.
    std::vector<Candidate> candidates_;
};

// The search of the latest text asked for, prepared again only when the text
// changes: the criteria's text can change between two packets' tests.
class ColumnSearchCache {
public:
    const ColumnSearch& For(std::string_view text);

private:
    std::optional<ColumnSearch> search_;
};

}  // namespace kovaro
