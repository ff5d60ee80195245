#include "views/packet_criteria.h"

#include <algorithm>

#include "pd/column_ids.h"
#include "pd/message_header.h"
#include "pd/packet_texts.h"

namespace kovaro {

namespace {

using enum MessageClass;

constexpr MessageTypeBox kTypeBoxes[kMessageTypeBoxCount] = {
    {Control, 1, "GoodCRC", 1033},
    {Control, 2, "GotoMin", 1034},
    {Control, 3, "Accept", 1035},
    {Control, 4, "Reject", 1036},
    {Control, 5, "Ping", 1037},
    {Control, 6, "PS_RDY", 1038},
    {Control, 7, "Get_Source_Cap", 1039},
    {Control, 8, "Get_Sink_Cap", 1040},
    {Control, 9, "DR_Swap", 1041},
    {Control, 10, "PR_Swap", 1042},
    {Control, 11, "VCONN_Swap", 1043},
    {Control, 12, "Wait", 1044},
    {Control, 13, "Soft_Reset", 1045},
    {Control, 14, "Data_Reset", 1089},
    {Control, 15, "Data_Reset_Complete", 1090},
    {Control, 16, "Not_Supported", 1046},
    {Control, 17, "Get_Source_Cap_Extended", 1047},
    {Control, 18, "Get_Status", 1048},
    {Control, 19, "FR_Swap", 1049},
    {Control, 20, "Get_PPS_Status", 1079},
    {Control, 21, "Get_Country_Codes", 1080},
    {Control, 22, "Get_Sink_Cap_Extended", 1085},
    {Control, 23, "Get_Source_Info", 1092},
    {Control, 24, "Get_Revision", 1093},
    {Data, 1, "Source_Capabilities", 1050},
    {Data, 2, "Request", 1051},
    {Data, 3, "BIST", 1052},
    {Data, 4, "Sink_Capabilities", 1053},
    {Data, 5, "Battery_Status", 1054},
    {Data, 6, "Alert", 1055},
    {Data, 7, "Get_Country_Info", 1084},
    {Data, 8, "Enter_USB", 1091},
    {Data, 9, "EPR_Request", 1094},
    {Data, 10, "EPR_Mode", 1095},
    {Data, 11, "Source_Info", 1096},
    {Data, 12, "Revision", 1097},
    {Data, 15, "Vendor_Defined", 1056},
    {Extended, 1, "Source_Capabilities_Extended", 1057},
    {Extended, 2, "Status", 1058},
    {Extended, 3, "Get_Battery_Cap", 1059},
    {Extended, 4, "Get_Battery_Status", 1060},
    {Extended, 5, "Battery_Capabilities", 1061},
    {Extended, 6, "Get_Manufacturer_Info", 1062},
    {Extended, 7, "Manufacturer_Info", 1063},
    {Extended, 8, "Security_Request", 1064},
    {Extended, 9, "Security_Response", 1065},
    {Extended, 10, "Firmware_Update_Request", 1066},
    {Extended, 11, "Firmware_Update_Response", 1067},
    {Extended, 12, "PPS_Status", 1081},
    {Extended, 13, "Country_Info", 1082},
    {Extended, 14, "Country_Codes", 1083},
    {Extended, 15, "Sink_Capabilities_Extended", 1088},
    {Extended, 16, "Extended_Control", 1098},
    {Extended, 17, "EPR_Source_Capabilities", 1099},
    {Extended, 18, "EPR_Sink_Capabilities", 1100},
    {Extended, 30, "Vendor_Defined_Extended", 1101},
};

// Box of every class and 5-bit code, -1 where there is none.
struct TypeBoxIndex {
    std::array<std::array<int8_t, 32>, 3> box{};
    constexpr TypeBoxIndex()
    {
        for (auto& row : box)
            row.fill(-1);
        for (int i = 0; i < kMessageTypeBoxCount; ++i)
            box[size_t(kTypeBoxes[i].cls)][kTypeBoxes[i].code] = int8_t(i);
    }
};
constexpr TypeBoxIndex kTypeBoxIndex;

// The box of the packet's ordered set; -1 for kinds without one.
int OrderedSetBox(uint32_t orderedSet)
{
    switch (orderedSet) {
    case kOsSop:
        return kBoxSop;
    case kOsSopPrime:
        return kBoxSopPrime;
    case kOsSopDoublePrime:
        return kBoxSopDoublePrime;
    case kOsHardReset:
        return kBoxHardReset;
    case kOsCableReset:
        return kBoxCableReset;
    case kOsSopPrimeDebug:
        return kBoxSopPrimeDebug;
    case kOsSopDoublePrimeDebug:
        return kBoxSopDoublePrimeDebug;
    default:
        return -1;
    }
}

int ChannelBox(int32_t channel) { return channel == 0 ? kBoxCc1 : channel == 1 ? kBoxCc2 : -1; }

bool IsReset(const CCCPacket& p) { return p.orderedSet == kOsHardReset || p.orderedSet == kOsCableReset; }

// Preamble, an end of packet and a good CRC (resets carry neither) and a
// unit interval within tolerance; a packet without edges counts as such.
bool WellFormed(const CCCPacket& p)
{
    return p.edgeCount == 0 ||
           (p.preambleFound && (IsReset(p) || (p.crcGood && p.eopFound)) && !AvgUiOutOfRange(p.avgUiUs));
}

bool CrcFailed(const CCCPacket& p) { return p.bytesValid && !p.crcGood; }

bool RolesChecked(const PacketCriteria& c, const CCCPacket& p)
{
    const uint16_t header = messageHeader(p);
    return c.Has(HeaderPowerRoleSource(header) ? kBoxSource : kBoxSink) &&
           c.Has(HeaderDataRoleDfp(header) ? kBoxDfp : kBoxUfp);
}

int TypeBoxOf(const CCCPacket& p)
{
    const MessageKindOf kind = PacketMessageKind(p);
    return MessageTypeBoxOf(kind.cls, kind.code);
}

}  // namespace

std::span<const MessageTypeBox> MessageTypeBoxes() { return kTypeBoxes; }

int MessageTypeBoxOf(MessageClass cls, int code)
{
    return code >= 0 && code < 32 ? kTypeBoxIndex.box[size_t(cls)][size_t(code)] : -1;
}

PacketCriteria InitialFindCriteria()
{
    PacketCriteria c;
    for (int box : {kBoxCc1, kBoxCc2, kBoxSop, kBoxSopPrime, kBoxSopDoublePrime, kBoxSource, kBoxSink, kBoxDfp,
                    kBoxUfp, kBoxNoErrors})
        c.Set(box, true);
    return c;
}

PacketCriteria InitialFilterCriteria()
{
    PacketCriteria c;
    c.boxes.fill(true);
    return c;
}

MessageKindOf PacketMessageKind(const CCCPacket& packet)
{
    const uint16_t header = messageHeader(packet);
    if (HeaderExtended(header))
        return {MessageClass::Extended, int(header & kHeaderTypeMask)};
    return {HeaderObjectCount(header) != 0 ? MessageClass::Data : MessageClass::Control, MessageTypeCode(packet)};
}

int MatchFind(const PacketCriteria& c, CCCPacket& p, bool reverseCurrent, int64_t idleTimeUs,
              ColumnSearchCache& textSearch)
{
    if (c.enableText) {
        const int column = textSearch.For(c.text).FirstColumn(p, reverseCurrent, idleTimeUs);
        if (column != -1)
            return column;
    }
    const int channel = ChannelBox(p.channel);
    if (channel < 0 || !c.Has(channel))
        return -1;

    int found = -1;
    const int osBox = OrderedSetBox(p.orderedSet);
    if (osBox >= 0 && !c.Has(osBox))
        return -1;
    switch (p.orderedSet) {
    case kOsSopDoublePrime:
        return kColOrderedSet;
    case kOsHardReset:
    case kOsCableReset:
    case kOsSopPrimeDebug:
    case kOsSopDoublePrimeDebug:
        found = kColOrderedSet;
        break;
    default:
        break;
    }

    if (c.Has(kBoxInvalidPacket) && p.edgeCount != 0) {
        // The first failed rule names the column; later ones are not looked at.
        if (!p.preambleFound)
            found = kColPreambleLength;
        else if (IsReset(p)) {
            if (AvgUiOutOfRange(p.avgUiUs))
                found = kColAverageUi;
        } else if (!p.crcGood)
            found = kColCrc;
        else if (!p.eopFound)
            found = kColPayload;
        else if (AvgUiOutOfRange(p.avgUiUs))
            found = kColAverageUi;
    }
    if (c.Has(kBoxCrcError) && CrcFailed(p))
        return kColCrc;
    if (found != -1)
        return found;

    if (!RolesChecked(c, p))
        return -1;
    const int type = TypeBoxOf(p);
    return type >= 0 && c.TypeChecked(type) ? kColMessageType : -1;
}

int MatchFind(const PacketCriteria& c, CCCPacket& p, bool reverseCurrent, int64_t idleTimeUs)
{
    ColumnSearchCache textSearch;
    return MatchFind(c, p, reverseCurrent, idleTimeUs, textSearch);
}

bool MatchDisplayFilter(const PacketCriteria& c, const CCCPacket& p)
{
    const int channel = ChannelBox(p.channel);
    if (channel < 0 || !c.Has(channel))
        return false;
    const int osBox = OrderedSetBox(p.orderedSet);
    if (osBox >= 0 && !c.Has(osBox))
        return false;
    const bool wellFormed = WellFormed(p);
    if (!c.Has(kBoxInvalidPacket) && !wellFormed)
        return false;
    if (!c.Has(kBoxCrcError) && CrcFailed(p))
        return false;
    if (!c.Has(kBoxNoErrors) && wellFormed && !CrcFailed(p))
        return false;
    if (!RolesChecked(c, p))
        return false;
    const int type = TypeBoxOf(p);
    return type < 0 || c.TypeChecked(type);
}

std::string_view FilterText(const PacketCriteria& criteria)
{
    return criteria.enableText ? std::string_view(criteria.text) : std::string_view();
}

bool IsFilteredOut(bool filterEnabled, const PacketCriteria& criteria, CCCPacket& packet, bool reverseCurrent,
                   int64_t idleTimeUs, ColumnSearchCache& textSearch)
{
    if (!filterEnabled)
        return false;
    // Both conditions must hold; the boxes cost far less than the text search.
    if (!MatchDisplayFilter(criteria, packet))
        return true;
    const std::string_view text = FilterText(criteria);
    return !text.empty() && textSearch.For(text).FirstColumn(packet, reverseCurrent, idleTimeUs) == -1;
}

bool IsFilteredOut(bool filterEnabled, const PacketCriteria& criteria, CCCPacket& packet, bool reverseCurrent,
                   int64_t idleTimeUs)
{
    ColumnSearchCache textSearch;
    return IsFilteredOut(filterEnabled, criteria, packet, reverseCurrent, idleTimeUs, textSearch);
}

int64_t BoxCount(const PacketStats& s, int box)
{
    switch (box) {
    case kBoxCc1:
        return s.onCc1;
    case kBoxCc2:
        return s.onCc2;
    case kBoxSop:
        return s.sop;
    case kBoxSopPrime:
        return s.sopPrime;
    case kBoxSopDoublePrime:
        return s.sopDoublePrime;
    case kBoxSopPrimeDebug:
        return s.sopPrimeDebug;
    case kBoxSopDoublePrimeDebug:
        return s.sopDoublePrimeDebug;
    case kBoxHardReset:
        return s.hardReset;
    case kBoxCableReset:
        return s.cableReset;
    case kBoxSource:
        return s.sopFromSource;
    case kBoxSink:
        return s.sopFromSink;
    case kBoxDfp:
        return s.sopFromDfp;
    case kBoxUfp:
        return s.sopFromUfp;
    case kBoxInvalidPacket:
        return int64_t(s.noPreamble) + s.noEop + s.uiOutOfRange;
    case kBoxCrcError:
        return s.crcBad;
    case kBoxNoErrors:
        return s.total;
    default:
        break;
    }
    if (box < kBoxFirstType || box >= kCriteriaBoxCount)
        return 0;
    const MessageTypeBox& t = kTypeBoxes[box - kBoxFirstType];
    const auto& counts = t.cls == MessageClass::Control ? s.controlByType
                         : t.cls == MessageClass::Data  ? s.dataByType
                                                        : s.extendedByType;
    return counts[t.code];
}

}  // namespace kovaro
