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
// - the ASCII dump is searched in place.
// What it finds is exactly what searching every column's full text would.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/cc_packet.h"
#include "pd/column_ids.h"
#include "pd/column_table.h"

namespace kovaro {

struct ColumnHeaderKey;

class ColumnSearch {
public:
    explicit ColumnSearch(std::string_view text);

    const std::string& text() const { return text_; }

    // The lowest ColumnId whose text contains the text, ignoring the case of
    // ASCII letters; -1 when none does.
    int FirstColumn(CCCPacket& packet, bool reverseCurrent, int64_t idleTimeUs) const;

private:
    struct Candidate {
        ColumnId column;
        ColumnCondition condition;
        // A column whose text follows from the ordered set and some header
        // bits has its answer for every such key.
        const ColumnHeaderKey* keyed;
        std::vector<bool> answers;
    };

    bool Contains(std::string_view shown) const;
    bool ColumnContains(CCCPacket& packet, const Candidate& candidate, bool reverseCurrent,
                        int64_t idleTimeUs) const;

    std::string text_;
    std::string folded_;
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
