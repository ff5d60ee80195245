#include "views/packet_criteria.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "pd/column_ids.h"
#include "tests/pd/column_fixtures.h"

namespace kovaro {
namespace {

// Header bits of the packets below.
constexpr uint16_t kRev30 = 0x0080;
constexpr uint16_t kDfp = 0x0020;
constexpr uint16_t kSource = 0x0100;
constexpr uint16_t kOneObject = 0x1000;
constexpr uint16_t kExtendedBit = 0x8000;

constexpr uint16_t kAcceptFromSourceDfp = 0x0003 | kRev30 | kDfp | kSource;
constexpr uint16_t kRequestFromSinkUfp = 0x0002 | kRev30 | kOneObject;
constexpr uint16_t kStatusExtended = 0x0002 | kRev30 | kOneObject | kExtendedBit;
constexpr uint16_t kUnknownControl = 0x001F | kRev30;

// A clean packet as the store completes one; the lambdas below damage it.
CCCPacket Packet(uint32_t orderedSet, uint16_t header, int channel = 0)
{
    CCCPacket p;
    p.index = 1;
    p.channel = channel;
    p.orderedSet = orderedSet;
    p.edgeCount = 120;
    p.preambleFound = true;
    p.eopFound = true;
    p.avgUiUs = 3.33f;
    const bool message = orderedSet != kOsHardReset && orderedSet != kOsCableReset;
    p.bytesValid = message;
    p.crcGood = message;
    p.msgBytes[0] = uint8_t(header);
    p.msgBytes[1] = uint8_t(header >> 8);
    p.msgByteCount = message ? 6 : 0;
    return p;
}

using Change = std::function<void(CCCPacket&)>;
using Edit = std::function<void(PacketCriteria&)>;

const Change kClean = [](CCCPacket&) {};
const Change kNoPreamble = [](CCCPacket& p) { p.preambleFound = false; };
const Change kBadCrc = [](CCCPacket& p) { p.crcGood = false; };
const Change kNoEop = [](CCCPacket& p) { p.eopFound = false; };
const Change kSlowUi = [](CCCPacket& p) { p.avgUiUs = 4.0f; };
const Change kNoEdges = [](CCCPacket& p) {
    p.edgeCount = 0;
    p.preambleFound = false;
};

Edit Check(std::initializer_list<int> boxes, bool on = true)
{
    return [boxes = std::vector<int>(boxes), on](PacketCriteria& c) {
        for (int box : boxes)
            c.Set(box, on);
    };
}
Edit CheckType(MessageClass cls, int code)
{
    return [cls, code](PacketCriteria& c) { c.Set(kBoxFirstType + MessageTypeBoxOf(cls, code), true); };
}
const Edit kNone = [](PacketCriteria&) {};

TEST(MessageTypeBoxes, FiftySixBoxesOneForEachClassAndCode)
{
    std::set<int> ids;
    std::set<std::string> names;
    for (size_t i = 0; i < MessageTypeBoxes().size(); ++i) {
        const MessageTypeBox& box = MessageTypeBoxes()[i];
        ids.insert(box.controlId);
        names.insert(box.name);
        EXPECT_EQ(MessageTypeBoxOf(box.cls, box.code), int(i)) << box.name;
    }
    EXPECT_EQ(ids.size(), 56u);
    EXPECT_EQ(names.size(), 56u);
    EXPECT_EQ(MessageTypeBoxOf(MessageClass::Data, 13), -1);
    EXPECT_EQ(MessageTypeBoxOf(MessageClass::Control, 0), -1);
    EXPECT_EQ(MessageTypeBoxOf(MessageClass::Extended, 40), -1);
}

TEST(PacketMessageKind, ExtendedOnlyFromRevision30)
{
    struct Case {
        uint16_t header;
        MessageClass cls;
        int code;
    } cases[] = {
        {kAcceptFromSourceDfp, MessageClass::Control, 3},
        {kRequestFromSinkUfp, MessageClass::Data, 2},
        {kStatusExtended, MessageClass::Extended, 2},
        // Revision 2.0: the extended bit and the fifth type bit do not count.
        {0x8000 | 0x0040 | 0x1000 | 0x0011, MessageClass::Data, 1},
        {0x0040 | 0x0013, MessageClass::Control, 3},
    };
    for (const Case& c : cases) {
        const MessageKindOf kind = PacketMessageKind(Packet(kOsSop, c.header));
        EXPECT_EQ(kind.cls, c.cls) << std::hex << c.header;
        EXPECT_EQ(kind.code, c.code) << std::hex << c.header;
    }
}

TEST(PacketCriteria, InitialValues)
{
    const PacketCriteria find = InitialFindCriteria();
    for (int box : {kBoxCc1, kBoxCc2, kBoxSop, kBoxSopPrime, kBoxSopDoublePrime, kBoxSource, kBoxSink, kBoxDfp,
                    kBoxUfp, kBoxNoErrors})
        EXPECT_TRUE(find.Has(box)) << box;
    for (int box : {kBoxSopPrimeDebug, kBoxSopDoublePrimeDebug, kBoxHardReset, kBoxCableReset, kBoxInvalidPacket,
                    kBoxCrcError})
        EXPECT_FALSE(find.Has(box)) << box;
    for (int t = 0; t < kMessageTypeBoxCount; ++t)
        EXPECT_FALSE(find.TypeChecked(t));
    EXPECT_FALSE(find.enableText);
    EXPECT_EQ(find.direction, FindDirection::Forward);
    EXPECT_FALSE(find.allowChangeAll);

    const PacketCriteria filter = InitialFilterCriteria();
    for (int box = 0; box < kCriteriaBoxCount; ++box)
        EXPECT_TRUE(filter.Has(box)) << box;
    EXPECT_FALSE(filter.enableText);
    EXPECT_TRUE(filter.text.empty());
}

struct FindCase {
    const char* name;
    uint32_t orderedSet;
    uint16_t header;
    Change change;
    Edit edit;  // applied to the initial find criteria
    int column;
    int channel = 0;
};

TEST(MatchFind, Cases)
{
    const FindCase cases[] = {
        {"no type checked", kOsSop, kAcceptFromSourceDfp, kClean, kNone, -1},
        {"type checked", kOsSop, kAcceptFromSourceDfp, kClean, CheckType(MessageClass::Control, 3),
         kColMessageType},
        {"other type checked", kOsSop, kAcceptFromSourceDfp, kClean, CheckType(MessageClass::Control, 4), -1},
        {"data type", kOsSop, kRequestFromSinkUfp, kClean, CheckType(MessageClass::Data, 2), kColMessageType},
        {"data box does not take the control code", kOsSop, kRequestFromSinkUfp, kClean,
         CheckType(MessageClass::Control, 2), -1},
        {"extended type", kOsSop, kStatusExtended, kClean, CheckType(MessageClass::Extended, 2), kColMessageType},
        {"type without a box never matches", kOsSop, kUnknownControl, kClean, Check({kBoxFirstType}), -1},
        {"source unchecked", kOsSop, kAcceptFromSourceDfp, kClean,
         [](PacketCriteria& c) {
             CheckType(MessageClass::Control, 3)(c);
             c.Set(kBoxSource, false);
         },
         -1},
        {"sink unchecked keeps a source", kOsSop, kAcceptFromSourceDfp, kClean,
         [](PacketCriteria& c) {
             CheckType(MessageClass::Control, 3)(c);
             c.Set(kBoxSink, false);
         },
         kColMessageType},
        {"UFP unchecked", kOsSop, kRequestFromSinkUfp, kClean,
         [](PacketCriteria& c) {
             CheckType(MessageClass::Data, 2)(c);
             c.Set(kBoxUfp, false);
         },
         -1},
        {"channel unchecked", kOsSop, kAcceptFromSourceDfp, kClean,
         [](PacketCriteria& c) {
             CheckType(MessageClass::Control, 3)(c);
             c.Set(kBoxCc2, false);
         },
         -1, 1},
        {"SOP unchecked", kOsSop, kAcceptFromSourceDfp, kClean,
         [](PacketCriteria& c) {
             CheckType(MessageClass::Control, 3)(c);
             c.Set(kBoxSop, false);
         },
         -1},
        {"SOP'' matches by itself", kOsSopDoublePrime, kAcceptFromSourceDfp, kClean,
         Check({kBoxSource, kBoxSink}, false), kColOrderedSet},
        {"SOP'' unchecked", kOsSopDoublePrime, kAcceptFromSourceDfp, kClean, Check({kBoxSopDoublePrime}, false), -1},
        {"Hard Reset unchecked by default", kOsHardReset, 0, kClean, kNone, -1},
        {"Hard Reset checked matches without types", kOsHardReset, 0, kClean, Check({kBoxHardReset}),
         kColOrderedSet},
        {"Cable Reset", kOsCableReset, 0, kClean, Check({kBoxCableReset}), kColOrderedSet},
        {"SOP' Debug", kOsSopPrimeDebug, kAcceptFromSourceDfp, kClean, Check({kBoxSopPrimeDebug}), kColOrderedSet},
        {"SOP'' Debug", kOsSopDoublePrimeDebug, 0, kClean, Check({kBoxSopDoublePrimeDebug}), kColOrderedSet},
        {"CRC error", kOsSop, kAcceptFromSourceDfp, kBadCrc, Check({kBoxCrcError}), kColCrc},
        {"CRC error unchecked", kOsSop, kAcceptFromSourceDfp, kBadCrc, kNone, -1},
        {"CRC error needs assembled bytes", kOsSop, kAcceptFromSourceDfp,
         [](CCCPacket& p) {
             p.crcGood = false;
             p.bytesValid = false;
         },
         Check({kBoxCrcError}), -1},
        {"invalid: no preamble", kOsSop, kAcceptFromSourceDfp, kNoPreamble, Check({kBoxInvalidPacket}),
         kColPreambleLength},
        {"invalid: bad CRC", kOsSop, kAcceptFromSourceDfp, kBadCrc, Check({kBoxInvalidPacket}), kColCrc},
        {"invalid: no EOP", kOsSop, kAcceptFromSourceDfp, kNoEop, Check({kBoxInvalidPacket}), kColPayload},
        {"invalid: slow UI", kOsSop, kAcceptFromSourceDfp, kSlowUi, Check({kBoxInvalidPacket}), kColAverageUi},
        {"invalid: clean packet", kOsSop, kAcceptFromSourceDfp, kClean, Check({kBoxInvalidPacket}), -1},
        {"invalid: no edges is never invalid", kOsSop, kAcceptFromSourceDfp, kNoEdges, Check({kBoxInvalidPacket}),
         -1},
        {"invalid reset: slow UI", kOsHardReset, 0, kSlowUi, Check({kBoxHardReset, kBoxInvalidPacket}),
         kColAverageUi},
        {"invalid reset: no CRC is no fault", kOsHardReset, 0, kNoEop, Check({kBoxHardReset, kBoxInvalidPacket}),
         kColOrderedSet},
        {"invalid: first rule decides", kOsSop, kAcceptFromSourceDfp,
         [](CCCPacket& p) {
             p.crcGood = false;
             p.eopFound = false;
             p.avgUiUs = 0;
         },
         Check({kBoxInvalidPacket}), kColCrc},
        {"a missing EOP is no CRC failure", kOsSop, kAcceptFromSourceDfp, kNoEop,
         [](PacketCriteria& c) {
             c.Set(kBoxInvalidPacket, true);
             c.Set(kBoxCrcError, true);
         },
         kColPayload},
        {"errors still need the ordered set", kOsSopPrimeDebug, 0, kBadCrc, Check({kBoxCrcError}), -1},
        {"unknown ordered set goes on to the type", kOsUnknown, kAcceptFromSourceDfp, kClean,
         CheckType(MessageClass::Control, 3), kColMessageType},
    };
    for (const FindCase& c : cases) {
        CCCPacket p = Packet(c.orderedSet, c.header, c.channel);
        c.change(p);
        PacketCriteria criteria = InitialFindCriteria();
        c.edit(criteria);
        EXPECT_EQ(MatchFind(criteria, p, false), c.column) << c.name;
    }
}

TEST(MatchFind, TextIsAnAlternative)
{
    CCCPacket accept = test::WithCapture(
        test::Decoded(test::LineBits().Set(test::kLineSop).WithCrc({0xA3, 0x01}).Eop()), 3, 1000);
    PacketCriteria c = InitialFindCriteria();
    c.Set(kBoxCc1, false);
    c.Set(kBoxCc2, false);
    c.enableText = true;
    c.text = "accept";
    EXPECT_EQ(MatchFind(c, accept, false), kColMessageType);
    c.text = "no such text";
    EXPECT_EQ(MatchFind(c, accept, false), -1);
    c.text.clear();
    EXPECT_EQ(MatchFind(c, accept, false), kColNumber);
    c.enableText = false;
    c.text = "accept";
    EXPECT_EQ(MatchFind(c, accept, false), -1);
}

struct FilterCase {
    const char* name;
    uint32_t orderedSet;
    uint16_t header;
    Change change;
    Edit edit;  // applied to the initial filter criteria
    bool shown;
    int channel = 0;
};

TEST(MatchDisplayFilter, Cases)
{
    const Edit onlyErrors = Check({kBoxNoErrors}, false);
    const FilterCase cases[] = {
        {"everything checked", kOsSop, kAcceptFromSourceDfp, kClean, kNone, true},
        {"channel unchecked", kOsSop, kAcceptFromSourceDfp, kClean, Check({kBoxCc2}, false), false, 1},
        {"other channel unchecked", kOsSop, kAcceptFromSourceDfp, kClean, Check({kBoxCc2}, false), true, 0},
        {"ordered set unchecked", kOsSopPrime, kAcceptFromSourceDfp, kClean, Check({kBoxSopPrime}, false), false},
        {"unknown ordered set passes", kOsUnknown, kAcceptFromSourceDfp, kClean,
         Check({kBoxSop, kBoxSopPrime, kBoxSopDoublePrime}, false), true},
        {"type unchecked", kOsSop, kAcceptFromSourceDfp, kClean,
         [](PacketCriteria& c) { c.Set(kBoxFirstType + MessageTypeBoxOf(MessageClass::Control, 3), false); },
         false},
        {"type without a box passes", kOsSop, kUnknownControl, kClean,
         [](PacketCriteria& c) {
             for (int t = 0; t < kMessageTypeBoxCount; ++t)
                 c.Set(kBoxFirstType + t, false);
         },
         true},
        {"source unchecked", kOsSop, kAcceptFromSourceDfp, kClean, Check({kBoxSource}, false), false},
        {"DFP unchecked", kOsSop, kAcceptFromSourceDfp, kClean, Check({kBoxDfp}, false), false},
        {"sink unchecked keeps a source", kOsSop, kAcceptFromSourceDfp, kClean, Check({kBoxSink}, false), true},
        {"invalid unchecked hides no preamble", kOsSop, kAcceptFromSourceDfp, kNoPreamble,
         Check({kBoxInvalidPacket}, false), false},
        {"invalid unchecked hides no EOP", kOsSop, kAcceptFromSourceDfp, kNoEop, Check({kBoxInvalidPacket}, false),
         false},
        {"invalid unchecked hides a slow UI", kOsSop, kAcceptFromSourceDfp, kSlowUi,
         Check({kBoxInvalidPacket}, false), false},
        {"invalid unchecked keeps a reset without CRC", kOsHardReset, 0, kNoEop, Check({kBoxInvalidPacket}, false),
         true},
        {"invalid unchecked keeps a packet without edges", kOsSop, kAcceptFromSourceDfp, kNoEdges,
         Check({kBoxInvalidPacket}, false), true},
        {"CRC unchecked hides a failed CRC", kOsSop, kAcceptFromSourceDfp, kBadCrc, Check({kBoxCrcError}, false),
         false},
        {"only errors: clean hidden", kOsSop, kAcceptFromSourceDfp, kClean, onlyErrors, false},
        {"only errors: malformed shown", kOsSop, kAcceptFromSourceDfp, kNoEop, onlyErrors, true},
        {"only errors: CRC failure shown", kOsSop, kAcceptFromSourceDfp, kBadCrc, onlyErrors, true},
        {"only errors: no edges hidden", kOsSop, kAcceptFromSourceDfp, kNoEdges, onlyErrors, false},
        {"only malformed: CRC failure hidden", kOsSop, kAcceptFromSourceDfp, kBadCrc,
         Check({kBoxNoErrors, kBoxCrcError}, false), false},
        {"only malformed: no preamble shown", kOsSop, kAcceptFromSourceDfp, kNoPreamble,
         Check({kBoxNoErrors, kBoxCrcError}, false), true},
    };
    for (const FilterCase& c : cases) {
        CCCPacket p = Packet(c.orderedSet, c.header, c.channel);
        c.change(p);
        PacketCriteria criteria = InitialFilterCriteria();
        c.edit(criteria);
        EXPECT_EQ(MatchDisplayFilter(criteria, p), c.shown) << c.name;
    }
}

TEST(IsFilteredOut, TextAndBoxesMustBothHold)
{
    CCCPacket accept = test::WithCapture(
        test::Decoded(test::LineBits().Set(test::kLineSop).WithCrc({0xA3, 0x01}).Eop()), 3, 1000);
    PacketCriteria c = InitialFilterCriteria();
    EXPECT_FALSE(IsFilteredOut(false, c, accept, false));
    EXPECT_FALSE(IsFilteredOut(true, c, accept, false));
    c.text = "accept";
    EXPECT_EQ(FilterText(c), "");
    EXPECT_FALSE(IsFilteredOut(true, c, accept, false));
    c.enableText = true;
    EXPECT_EQ(FilterText(c), "accept");
    EXPECT_FALSE(IsFilteredOut(true, c, accept, false));
    EXPECT_FALSE(IsFilteredOut(false, InitialFindCriteria(), accept, false));
    c.text = "reject";
    EXPECT_TRUE(IsFilteredOut(true, c, accept, false));
    EXPECT_FALSE(IsFilteredOut(false, c, accept, false));
    c.text = "accept";
    c.Set(accept.channel == 0 ? kBoxCc1 : kBoxCc2, false);
    EXPECT_TRUE(IsFilteredOut(true, c, accept, false));
}

TEST(BoxCount, ReadsTheCounterOfEachBox)
{
    PacketStats s;
    s.onCc2 = 4;
    s.cableReset = 2;
    s.sopFromUfp = 3;
    s.noEop = 1;
    s.crcBad = 5;
    s.dataByType[6] = 7;
    s.extendedByType[30] = 8;
    EXPECT_EQ(BoxCount(s, kBoxCc1), 0);
    EXPECT_EQ(BoxCount(s, kBoxCc2), 4);
    EXPECT_EQ(BoxCount(s, kBoxCableReset), 2);
    EXPECT_EQ(BoxCount(s, kBoxUfp), 3);
    EXPECT_EQ(BoxCount(s, kBoxInvalidPacket), 1);
    EXPECT_EQ(BoxCount(s, kBoxCrcError), 5);
    EXPECT_EQ(BoxCount(s, kBoxFirstType + MessageTypeBoxOf(MessageClass::Data, 6)), 7);
    EXPECT_EQ(BoxCount(s, kBoxFirstType + MessageTypeBoxOf(MessageClass::Extended, 30)), 8);
    EXPECT_EQ(BoxCount(s, kBoxFirstType + MessageTypeBoxOf(MessageClass::Control, 6)), 0);
}

}  // namespace
}  // namespace kovaro
