#include "pd/packet_texts.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "capture/capture_store.h"
#include "capture/text_format.h"
#include "pd/message_header.h"
#include "pd/message_payload.h"
#include "pd/message_types.h"
#include "pd/ordered_set.h"
#include "pd/other_messages.h"
#include "pd/power_data_objects.h"
#include "pd/vdm_description.h"

namespace kovaro {
namespace {

constexpr uint64_t kUsPerHour = 3600000000ull;
constexpr uint64_t kUsPerMinute = 60000000ull;
constexpr uint64_t kUsPerSecond = 1000000ull;

constexpr float kMinUiUs = 3.03f;
constexpr float kMaxUiUs = 3.7f;

// The dumps below are the texts of "%02X" and "%X" per byte; a list of a
// million rows is filled from them, so they are written digit by digit
// instead of through one formatted print per byte.
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& text, uint8_t byte)
{
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xF];
}

void AppendHex32(std::string& text, uint32_t value)
{
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kHexDigits[(value >> shift) & 0xF];
}

std::string DataDescription(const CCCPacket& packet)
{
    switch (MessageTypeCode(packet)) {
    case kDataSourceCapabilities:
        return CapabilitiesDescription(packet, false);
    case kDataRequest:
        return RequestDescription(packet, false);
    case kDataBist:
        return BistDescription(packet);
    case kDataSinkCapabilities:
        return CapabilitiesDescription(packet, true);
    case kDataGetCountryInfo:
        return CountryDescription(packet);
    case kDataEnterUsb:
        return EnterUsbDescription(packet);
    case kDataEprRequest:
        return RequestDescription(packet, true);
    case kDataEprMode:
        return EprModeDescription(packet);
    case kDataSourceInfo:
        return SourceInfoDescription(packet);
    case kDataRevision:
        return RevisionDescription(packet);
    case kDataVendorDefined:
        return VdmDescription(packet);
    default:
        return {};
    }
}

std::string ExtendedDescription(const CCCPacket& packet)
{
    switch (MessageTypeCode(packet)) {
    case kExtSourceCapabilitiesExtended:
        return SourceRatingDescription(packet);
    case kExtSinkCapabilitiesExtended:
        return SinkRatingDescription(packet);
    case kExtExtendedControl:
        return ExtendedControlDescription(packet);
    case kExtEprSourceCapabilities:
        return EprCapabilitiesDescription(packet, false);
    case kExtEprSinkCapabilities:
        return EprCapabilitiesDescription(packet, true);
    default:
        return {};
    }
}

}  // namespace

size_t CountedMessageBytes(const CCCPacket& packet)
{
    return size_t(std::clamp<int>(packet.msgByteCount, 0, kMaxMsgBytes));
}

char AsciiDumpChar(uint8_t byte) { return byte >= 0x20 && byte <= 0x7E ? char(byte) : '.'; }

namespace {

// A non-negative value below 10^width in `width` characters, as %<width>d
// (pad ' ') or %0<width>d (pad '0') print it; wider values in full.
char* PutPadded(char* out, int value, int width, char pad)
{
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int n = int(end - digits); n < width; ++n)
        *out++ = pad;
    return std::copy(static_cast<const char*>(digits), end, out);
}

char* PutText(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

}  // namespace

size_t WriteTimeText(int64_t microseconds, char* out)
{
    char* const start = out;
    *out++ = microseconds < 0 ? '-' : ' ';
    // The magnitude in unsigned arithmetic, so that the most negative time
    // has one too.
    const uint64_t m = microseconds < 0 ? 0 - uint64_t(microseconds) : uint64_t(microseconds);
    // Hours are printed in full: a 16-bit count would wrap after 65535 hours
    // and show such a time as a few seconds.
    const unsigned long long hours = m / kUsPerHour;
    const int minutes = int((m / kUsPerMinute) % 60);
    const int seconds = int((m / kUsPerSecond) % 60);
    const int milliseconds = int((m % kUsPerSecond) / 1000);
    const int us = int(m % 1000);
    // Inner units take zero padding once a larger unit leads.
    const bool longForm = hours != 0 || minutes != 0;
    if (hours != 0) {
        out = std::to_chars(out, out + 20, hours).ptr;
        out = PutText(out, "h ");
    }
    if (longForm) {
        out = PutPadded(out, minutes, 2, ' ');
        out = PutText(out, "min ");
    }
    out = PutPadded(out, seconds, 2, ' ');
    out = PutText(out, "s ");
    out = PutPadded(out, milliseconds, 3, longForm ? '0' : ' ');
    out = PutText(out, "ms ");
    out = PutPadded(out, us, 3, longForm ? '0' : ' ');
    out = PutText(out, "us");
    return size_t(out - start);
}

namespace {

// The digits of the hours printed in full; none below an hour.
size_t HourDigits(int64_t microseconds)
{
    const uint64_t m = microseconds < 0 ? 0 - uint64_t(microseconds) : uint64_t(microseconds);
    size_t digits = 0;
    for (uint64_t hours = m / kUsPerHour; hours != 0; hours /= 10)
        ++digits;
    return digits;
}

}  // namespace

size_t TimeTextLongestPiece(int64_t microseconds)
{
    // "-59min" is the longest piece below an hour; the hours' piece is the
    // sign, the digits and the "h".
    return std::max(2 + HourDigits(microseconds), size_t(6));
}

size_t TimeTextLongestDigits(int64_t microseconds) { return std::max(HourDigits(microseconds), size_t(3)); }

std::string TimeText(int64_t microseconds)
{
    char text[kTimeTextMax];
    return std::string(text, WriteTimeText(microseconds, text));
}

int64_t PacketDisplayTime(const CCCPacket& packet)
{
    return packet.store ? packet.store->DisplayTime(packet.relTimeUs) : int64_t(packet.relTimeUs);
}

int64_t PacketLengthUs(const CCCPacket& packet)
{
    return int64_t(packet.widthSum) * int64_t(packet.tickDivisor) / 48;
}

// Written as "not within" so that a NaN, which compares false both ways,
// counts as out of range too.
bool AvgUiOutOfRange(float avgUiUs) { return !(avgUiUs >= kMinUiUs && avgUiUs <= kMaxUiUs); }

std::string DescriptionText(const CCCPacket& packet)
{
    // Without two counted bytes there is no header to say what the message is.
    if (!packet.preambleFound || !packet.crcGood || !IsSopKind(packet.orderedSet) ||
        packet.msgByteCount < kDataObjectOffset)
        return {};
    if (IsExtendedMessage(packet))
        return ExtendedDescription(packet);
    if (IsDataMessage(packet))
        return DataDescription(packet);
    return {};
}

std::string DataObjectsText(const CCCPacket& packet)
{
    if (IsExtendedMessage(packet))
        return {};
    // Only the objects the counted bytes hold: a header may announce more.
    const int count = DataObjectsPresent(packet);
    std::string text;
    text.reserve(size_t(count) * 14);
    for (int n = 1; n <= count; ++n) {
        text += '[';
        text += char('0' + n);
        text += "]:";
        AppendHex32(text, dataObject(packet, n));
        text += "h ";
    }
    return text;
}

std::string ExtendedDataHex(const CCCPacket& packet)
{
    const int counted = int(CountedMessageBytes(packet));
    // The Data Size is part of the extended header; without it nothing is announced.
    if (counted < kExtendedDataOffset)
        return {};
    const uint16_t extHeader = extendedHeader(packet);
    const int size = int(ExtHeaderDataSize(extHeader));
    if (size == 0)
        return {};
    int available = counted - kExtendedDataOffset;
    if (ExtHeaderChunked(extHeader)) {
        const int chunkBytes = int(HeaderObjectCount(messageHeader(packet))) * kDataObjectSize - 2;
        available = std::min(available, std::max(chunkBytes, 0));
    }
    const int shown = std::min(size, available);
    std::string text;
    text.reserve(size_t(shown) * 3 + 1);
    for (int i = 0; i < shown; ++i) {
        if (i)
            text += '-';
        AppendHexByte(text, packet.msgBytes[size_t(kExtendedDataOffset + i)]);
    }
    text += 'h';
    return text;
}

std::string MessageBytesHex(const CCCPacket& packet)
{
    if (!IsSopKind(packet.orderedSet))
        return {};
    const size_t count = CountedMessageBytes(packet);
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        AppendHexByte(text, packet.msgBytes[i]);
    }
    return text;
}

std::string MessageBytesAscii(const CCCPacket& packet)
{
    if (!IsSopKind(packet.orderedSet))
        return {};
    const size_t count = CountedMessageBytes(packet);
    std::string text(count, '.');
    for (size_t i = 0; i < count; ++i)
        text[i] = AsciiDumpChar(packet.msgBytes[i]);
    return text;
}

std::string BitsText(const CCCPacket& packet)
{
    const size_t count = std::min(size_t(std::max<int32_t>(packet.bitCount, 0)), packet.bits.size());
    std::string text;
    text.reserve(count + 20);  // room for the bit count as well
    text.resize(count);
    size_t at = 0;
    for (; at < count && packet.bits[at] <= 9; ++at)
        text[at] = char('0' + packet.bits[at]);
    if (at < count) {
        // Bit extraction stores 0 and 1 only; anything else is still shown
        // as its number rather than as a wrong digit.
        text.resize(at);
        for (; at < count; ++at)
            text += Format("%d", int(packet.bits[at]));
    }
    text += Format(" (%dbits)", int(packet.bitCount));
    return text;
}

std::string RecoveredText(const CCCPacket& packet)
{
    if (!packet.recovered)
        return {};
    return Format("Recovered from damaged pulses (%d pulses repaired)", int(packet.repairedCount));
}

}  // namespace kovaro
