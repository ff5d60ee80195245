#include "pd/column_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "capture/capture_store.h"
#include "capture/text_format.h"
#include "capture/vbus_info.h"
#include "pd/column_search.h"
#include "pd/message_header.h"
#include "pd/message_types.h"
#include "pd/ordered_set.h"
#include "pd/packet_texts.h"
#include "pd/pd_texts.h"

namespace kovaro {
namespace {

constexpr int64_t kNoKey = -1;

bool Valid(const CCCPacket& p) { return p.preambleFound && p.crcGood; }

// Header-derived texts also need the header among the counted bytes: a
// message of fewer than two bytes can still pass its CRC, and its header
// field would then be read from the CRC.
bool ValidHeader(const CCCPacket& p) { return Valid(p) && p.msgByteCount >= kDataObjectOffset; }

bool ValidExtendedHeader(const CCCPacket& p)
{
    return ValidHeader(p) && IsExtendedMessage(p) && p.msgByteCount >= kExtendedDataOffset;
}

// The sort keys of the header fields ask only for the CRC.
bool KeyedHeader(const CCCPacket& p) { return p.crcGood && p.msgByteCount >= kDataObjectOffset; }

bool KeyedExtendedHeader(const CCCPacket& p)
{
    return KeyedHeader(p) && IsExtendedMessage(p) && p.msgByteCount >= kExtendedDataOffset;
}

// Every condition but the supply one, which may change the packet.
bool PacketConditionHolds(const CCCPacket& p, ColumnCondition condition)
{
    switch (condition) {
    case ColumnCondition::Always:
        return true;
    case ColumnCondition::Supply:
        return false;
    case ColumnCondition::Preamble:
        return p.preambleFound;
    case ColumnCondition::Valid:
        return ValidHeader(p);
    case ColumnCondition::ValidRev30:
        return ValidHeader(p) && HeaderRevision30OrLater(messageHeader(p));
    case ColumnCondition::ValidExtended:
        return ValidExtendedHeader(p);
    case ColumnCondition::SopKind:
        return IsSopKind(p.orderedSet);
    }
    return false;
}

bool ConditionHolds(CCCPacket& p, ColumnCondition condition)
{
    return condition == ColumnCondition::Supply ? AttachSupplySample(p) : PacketConditionHolds(p, condition);
}

// The packet's snapshot as a sample, so that the columns print supply values
// exactly as the export and the graph read-outs do.
CVbusInfo SupplyOf(const CCCPacket& p)
{
    CVbusInfo info;
    info.relTimeUs = p.relTimeUs;
    info.vbusMv = p.vbusMv;
    info.cc1Mv = p.cc1Mv;
    info.cc2Mv = p.cc2Mv;
    info.vbusMa = p.vbusMa;
    info.cc1Ma = p.cc1Ma;
    info.cc2Ma = p.cc2Ma;
    info.store = p.store;
    return info;
}

// The text of "%lld", without a formatted print: the search and a list of
// all columns make a dozen of these per packet.
std::string Decimal(long long value)
{
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

char* PutDecimal(char* out, long long value) { return std::to_chars(out, out + 24, value).ptr; }

std::string AverageUiText(float avgUiUs)
{
    std::string text = Format("%.3f", double(avgUiUs));
    if (AvgUiOutOfRange(avgUiUs))
        text += "(Bad)";
    return text;
}

std::string UnconditionalText(CCCPacket& p, ColumnId column, bool reverseCurrent, int64_t idleTimeUs)
{
    if (ShortText text; WriteNumberText(p, column, idleTimeUs, text))
        return std::string(text.view());
    const uint16_t header = messageHeader(p);
    switch (column) {
    case kColVbusVoltage:
        return VbusVoltageText(SupplyOf(p));
    case kColVbusCurrent:
        return VbusCurrentText(SupplyOf(p), reverseCurrent);
    case kColOrderedSet:
        return OrderedSetText(p);
    case kColPowerRole:
        return PowerRoleText(p);
    case kColDataRole:
        return DataRoleText(p);
    case kColCablePlug:
        return CablePlugText(p);
    case kColMessageType:
        return MessageTypeName(p);
    case kColMessageId:
        return Decimal(HeaderMessageId(header));
    case kColRevision:
        return RevisionText(p);
    case kColObjectCount:
        return Decimal(HeaderObjectCount(header));
    case kColExtended:
        return Decimal((header & kHeaderExtended) != 0);
    case kColExtHeader:
        return Format("%04Xh", unsigned(extendedHeader(p)));
    case kColExtChunked:
        return Decimal(ExtHeaderChunked(extendedHeader(p)));
    case kColExtChunkNumber:
        return Decimal(ExtHeaderChunkNumber(extendedHeader(p)));
    case kColExtRequestChunk:
        return Decimal(ExtHeaderRequestChunk(extendedHeader(p)));
    case kColExtDataSize:
        return Decimal(ExtHeaderDataSize(extendedHeader(p)));
    case kColDescription:
        return DescriptionText(p);
    case kColHeader:
        return Format("%04Xh", unsigned(header));
    case kColDataObjects:
        return IsExtendedMessage(p) ? ExtendedDataHex(p) : DataObjectsText(p);
    case kColPayload:
        return SymbolListText(p);
    case kColCc1Voltage:
        return CcVoltageText(p.cc1Mv);
    case kColCc1Current:
        return CcCurrentText(p.cc1Ma, reverseCurrent);
    case kColCc2Voltage:
        return CcVoltageText(p.cc2Mv);
    case kColCc2Current:
        return CcCurrentText(p.cc2Ma, reverseCurrent);
    case kColBmc:
        return BitsText(p);
    case kColAverageUi:
        return AverageUiText(p.avgUiUs);
    case kColMessageBytesHex:
        return MessageBytesHex(p);
    case kColMessageBytesAscii:
        return MessageBytesAscii(p);
    case kColVbusWattage:
        return VbusPowerText(SupplyOf(p), reverseCurrent);
    case kColNumber:
    case kColIdleTime:
    case kColTimestamp:
    case kColPacketLength:
    case kColChannel:
    case kColMessageSize:
    case kColCrc:
    case kColEdges:
    case kColPreambleLength:
        break;  // written by WriteNumberText
    }
    return {};
}

// Nanoseconds, truncated; a value no integer can hold (a damaged or
// unmeasured interval) is limited instead of converted undefined.
int64_t UiKeyNs(float avgUiUs)
{
    const float ns = avgUiUs * 1000.0f;
    if (std::isnan(ns))
        return 0;
    if (ns >= 9.2e18f)
        return std::numeric_limits<int64_t>::max();
    if (ns <= -9.2e18f)
        return std::numeric_limits<int64_t>::min();
    return int64_t(ns);
}

}  // namespace

ColumnNumberReader NumberReaderOf(ColumnId column)
{
    using N = ColumnNumber;
    using P = const CCCPacket&;
    switch (column) {
    case kColNumber:
        return {N::Decimal, [](P p, int64_t) -> int64_t { return p.index; }};
    case kColIdleTime:
        return {N::Time, [](P, int64_t idleTimeUs) { return idleTimeUs; }};
    case kColTimestamp:
        return {N::Time, [](P p, int64_t) { return PacketDisplayTime(p); }};
    case kColPacketLength:
        return {N::Decimal, [](P p, int64_t) { return PacketLengthUs(p); }};
    case kColChannel:
        // "CC%d" of the channel plus one, wrapping as an int does.
        return {N::Channel, [](P p, int64_t) -> int64_t { return int32_t(uint32_t(p.channel) + 1u); }};
    case kColMessageSize:
        return {N::Decimal, [](P p, int64_t) -> int64_t { return p.msgByteCount; }};
    case kColCrc:
        return {N::Crc, [](P, int64_t) -> int64_t { return 0; }};
    case kColEdges:
        return {N::Decimal, [](P p, int64_t) -> int64_t { return p.edgeCount; }};
    case kColPreambleLength:
        return {N::Decimal, [](P p, int64_t) -> int64_t { return p.preambleLength; }};
    default:
        return {};
    }
}

ColumnNumber NumberOfColumn(const CCCPacket& p, ColumnId column, int64_t idleTimeUs)
{
    const ColumnNumberReader reader = NumberReaderOf(column);
    return reader.read ? ColumnNumber{reader.kind, reader.read(p, idleTimeUs)} : ColumnNumber{};
}

namespace {

size_t DecimalLength(int64_t value)
{
    uint64_t m = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    size_t length = value < 0 ? 2 : 1;
    for (; m >= 10; m /= 10)
        ++length;
    return length;
}

}  // namespace

bool WriteNumberText(const CCCPacket& p, ColumnId column, int64_t idleTimeUs, ShortText& text)
{
    const ColumnNumber number = NumberOfColumn(p, column, idleTimeUs);
    char* out = text.chars;
    switch (number.kind) {
    case ColumnNumber::None:
        return false;
    case ColumnNumber::Decimal:
        out = PutDecimal(out, number.value);
        break;
    case ColumnNumber::Time:
        out += WriteTimeText(number.value, out);
        break;
    case ColumnNumber::Channel:
        *out++ = 'C';
        *out++ = 'C';
        out = PutDecimal(out, number.value);
        break;
    case ColumnNumber::Crc:
        out += WriteCrcText(p, out);
        break;
    }
    text.size = size_t(out - text.chars);
    return true;
}

size_t NumberTextLongestPiece(const CCCPacket& p, ColumnId column, int64_t idleTimeUs)
{
    const ColumnNumber number = NumberOfColumn(p, column, idleTimeUs);
    switch (number.kind) {
    case ColumnNumber::None:
        return 0;
    case ColumnNumber::Decimal:
        return DecimalLength(number.value);
    case ColumnNumber::Time:
        return TimeTextLongestPiece(number.value);
    case ColumnNumber::Channel:
        return 2 + DecimalLength(number.value);
    case ColumnNumber::Crc:
        return kCrcTextMax;
    }
    return 0;
}

bool AttachSupplySample(CCCPacket& packet)
{
    if (packet.hasVbusInfo)
        return true;
    if (!packet.store)
        return false;
    const CVbusInfo* sample = packet.store->SampleAtTime(PacketDisplayTime(packet));
    if (!sample)
        return false;
    packet.vbusMv = sample->vbusMv;
    packet.vbusMa = sample->vbusMa;
    packet.cc1Mv = sample->cc1Mv;
    packet.cc2Mv = sample->cc2Mv;
    packet.cc1Ma = sample->cc1Ma;
    packet.cc2Ma = sample->cc2Ma;
    packet.hasVbusInfo = true;
    return true;
}

uint32_t ColumnConditionsOf(const CCCPacket& packet)
{
    // PacketConditionHolds of each, without a call per condition.
    const auto bit = [](ColumnCondition c, bool holds) { return uint32_t(holds) << unsigned(c); };
    const bool validHeader = ValidHeader(packet);
    const uint16_t header = messageHeader(packet);
    return bit(ColumnCondition::Always, true) | bit(ColumnCondition::Preamble, packet.preambleFound) |
           bit(ColumnCondition::Valid, validHeader) |
           bit(ColumnCondition::ValidRev30, validHeader && HeaderRevision30OrLater(header)) |
           bit(ColumnCondition::ValidExtended, ValidExtendedHeader(packet)) |
           bit(ColumnCondition::SopKind, IsSopKind(packet.orderedSet));
}

bool ColumnHasText(CCCPacket& packet, int column)
{
    return IsColumnId(column) && ConditionHolds(packet, ColumnSpecOf(ColumnId(column)).condition);
}

std::string ColumnText(CCCPacket& packet, int column, bool reverseCurrent, int64_t idleTimeUs)
{
    if (!ColumnHasText(packet, column))
        return {};
    return UnconditionalText(packet, ColumnId(column), reverseCurrent, idleTimeUs);
}

int64_t ColumnSortKey(CCCPacket& packet, int column, int64_t idleTimeUs)
{
    if (!IsColumnId(column))
        return kNoKey;
    // The supply keys are the values the column shows, so a packet without a
    // snapshot of its own sorts by the sample its text uses.
    if (IsSupplyColumn(column))
        AttachSupplySample(packet);
    const uint16_t header = messageHeader(packet);
    const uint16_t extHeader = extendedHeader(packet);
    switch (ColumnId(column)) {
    case kColNumber:
        return packet.index;
    case kColIdleTime:
        return idleTimeUs;
    case kColTimestamp:
        return int64_t(packet.relTimeUs);
    case kColPacketLength:
        return PacketLengthUs(packet);
    case kColVbusVoltage:
        return packet.vbusMv;
    case kColVbusCurrent:
        return packet.vbusMa;
    case kColChannel:
        return packet.channel;
    case kColOrderedSet:
        return packet.orderedSet;
    case kColPowerRole:
        return KeyedHeader(packet) ? int64_t(HeaderPowerRoleSource(header)) : kNoKey;
    case kColDataRole:
        return KeyedHeader(packet) ? int64_t(HeaderDataRoleDfp(header)) : kNoKey;
    case kColCablePlug:
        return KeyedHeader(packet) &&
                       (packet.orderedSet == kOsSopPrime || packet.orderedSet == kOsSopDoublePrime)
                   ? int64_t(HeaderFromCablePlug(header))
                   : kNoKey;
    case kColMessageType:
        return KeyedHeader(packet) ? int64_t(MessageTypeCode(packet)) : kNoKey;
    case kColMessageId:
        return KeyedHeader(packet) ? int64_t(HeaderMessageId(header)) : kNoKey;
    case kColRevision:
        return KeyedHeader(packet) ? int64_t(HeaderRevision(header)) : kNoKey;
    case kColObjectCount:
        return KeyedHeader(packet) ? int64_t(HeaderObjectCount(header)) : kNoKey;
    case kColExtended:
        return KeyedHeader(packet) && HeaderRevision30OrLater(header) ? int64_t((header & kHeaderExtended) != 0)
                                                                      : kNoKey;
    case kColExtHeader:
        return KeyedExtendedHeader(packet) ? int64_t(extHeader) : kNoKey;
    case kColExtChunked:
        return KeyedExtendedHeader(packet) ? int64_t(ExtHeaderChunked(extHeader)) : kNoKey;
    case kColExtChunkNumber:
        return KeyedExtendedHeader(packet) ? int64_t(ExtHeaderChunkNumber(extHeader)) : kNoKey;
    case kColExtRequestChunk:
        return KeyedExtendedHeader(packet) ? int64_t(ExtHeaderRequestChunk(extHeader)) : kNoKey;
    case kColExtDataSize:
        return KeyedExtendedHeader(packet) ? int64_t(ExtHeaderDataSize(extHeader)) : kNoKey;
    case kColMessageSize:
        return packet.crcGood ? int64_t(packet.msgByteCount) : kNoKey;
    case kColHeader:
        return KeyedHeader(packet) ? int64_t(header) : kNoKey;
    case kColCrc:
        return int64_t(packet.crcReceived);
    case kColEdges:
        return packet.edgeCount;
    case kColCc1Voltage:
        return packet.cc1Mv;
    case kColCc1Current:
        return packet.cc1Ma;
    case kColCc2Voltage:
        return packet.cc2Mv;
    case kColCc2Current:
        return packet.cc2Ma;
    case kColPreambleLength:
        return packet.preambleFound ? int64_t(packet.preambleLength) : kNoKey;
    case kColAverageUi:
        return packet.preambleFound ? UiKeyNs(packet.avgUiUs) : kNoKey;
    case kColVbusWattage:
        return int64_t(packet.vbusMa) * int64_t(packet.vbusMv);
    case kColDescription:
    case kColDataObjects:
    case kColPayload:
    case kColBmc:
    case kColMessageBytesHex:
    case kColMessageBytesAscii:
        return kNoKey;
    }
    return kNoKey;
}

int FindColumnContaining(CCCPacket& packet, std::string_view text, bool reverseCurrent, int64_t idleTimeUs)
{
    return ColumnSearch(text).FirstColumn(packet, reverseCurrent, idleTimeUs);
}

std::string CsvRow(CCCPacket& packet, bool onlyShown, bool reverseCurrent, int64_t idleTimeUs,
                   const ColumnTable& table)
{
    std::string row;
    for (ColumnId column : CsvColumns(table, onlyShown)) {
        row += ",\"";
        row += ColumnText(packet, column, reverseCurrent, idleTimeUs);
        row += '"';
    }
    return row;
}

int64_t IdleTimeClock::Next(const CCCPacket& packet)
{
    // Wrapping arithmetic: a damaged time may be anything, the clock never traps.
    const uint64_t t = uint64_t(PacketDisplayTime(packet));
    const int64_t idle = int64_t(t - uint64_t(previousEndUs_));
    previousEndUs_ = int64_t(t + uint64_t(PacketLengthUs(packet)));
    return idle;
}

}  // namespace kovaro
