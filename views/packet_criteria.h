#pragma once
// The check boxes of the find and display-filter dialog and the two tests
// that read them. Find is a positive search that names the column showing why
// a packet matched; the display filter is an inclusion test in which every
// property of a packet must be checked. Both read the same boxes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "capture/cc_packet.h"
#include "capture/packet_stats.h"
#include "pd/column_search.h"

namespace kovaro {

enum class MessageClass : uint8_t { Control, Data, Extended };

// One message-type box: the message it stands for and its dialog control.
struct MessageTypeBox {
    MessageClass cls;
    uint8_t code;
    const char* name;
    int controlId;
};
inline constexpr int kMessageTypeBoxCount = 56;
std::span<const MessageTypeBox> MessageTypeBoxes();
// The box of a class and code, -1 when the message has none.
int MessageTypeBoxOf(MessageClass cls, int code);

// Every check box, in dialog order; the message types follow kBoxFirstType.
enum CriteriaBox : int {
    kBoxCc1,
    kBoxCc2,
    kBoxSop,
    kBoxSopPrime,
    kBoxSopDoublePrime,
    kBoxSopPrimeDebug,
    kBoxSopDoublePrimeDebug,
    kBoxHardReset,
    kBoxCableReset,
    kBoxSource,
    kBoxSink,
    kBoxDfp,
    kBoxUfp,
    kBoxNoErrors,
    kBoxInvalidPacket,
    kBoxCrcError,
    kBoxFirstType,
    kCriteriaBoxCount = kBoxFirstType + kMessageTypeBoxCount,
};

enum class FindDirection : uint8_t { Forward = 0, Backward = 1 };

struct PacketCriteria {
    std::array<bool, kCriteriaBoxCount> boxes{};
    std::string text;
    bool enableText = false;
    FindDirection direction = FindDirection::Forward;
    bool allowChangeAll = false;

    bool Has(int box) const { return boxes[size_t(box)]; }
    void Set(int box, bool on) { boxes[size_t(box)] = on; }
    bool TypeChecked(int typeBox) const { return Has(kBoxFirstType + typeBox); }
    friend bool operator==(const PacketCriteria&, const PacketCriteria&) = default;
};

// Channels, the SOP kinds up to SOP'' and all roles checked, no message type,
// "No Errors" only.
PacketCriteria InitialFindCriteria();
// Everything checked.
PacketCriteria InitialFilterCriteria();

// A packet's message class and code as the boxes see them: extended when a
// revision 3.x header has its extended bit, else data with data objects,
// else control.
struct MessageKindOf {
    MessageClass cls;
    int code;
};
MessageKindOf PacketMessageKind(const CCCPacket& packet);

// The ColumnId that shows why the packet matches the find criteria, -1 when
// it does not. A caller testing many packets passes one `textSearch` to all
// of them, so that the text is prepared once.
int MatchFind(const PacketCriteria& criteria, CCCPacket& packet, bool reverseCurrent, int64_t idleTimeUs,
              ColumnSearchCache& textSearch);
int MatchFind(const PacketCriteria& criteria, CCCPacket& packet, bool reverseCurrent, int64_t idleTimeUs = 0);
// True when the display filter shows the packet; the text is not looked at.
bool MatchDisplayFilter(const PacketCriteria& criteria, const CCCPacket& packet);
// The containing text when "Enable Text" is checked, else empty.
std::string_view FilterText(const PacketCriteria& criteria);
// The message list's test: the text (when enabled and not empty) and every box.
bool IsFilteredOut(bool filterEnabled, const PacketCriteria& criteria, CCCPacket& packet, bool reverseCurrent,
                   int64_t idleTimeUs, ColumnSearchCache& textSearch);
bool IsFilteredOut(bool filterEnabled, const PacketCriteria& criteria, CCCPacket& packet, bool reverseCurrent,
                   int64_t idleTimeUs = 0);

// The statistics counter that decides whether a box can be used.
int64_t BoxCount(const PacketStats& stats, int box);

}  // namespace kovaro
