#include "pd/pd_texts.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "capture/text_format.h"
#include "pd/message_header.h"
#include "pd/ordered_set.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

// Indexed by the revision field; the reserved value 3 is shown with its number.
constexpr std::array<const char*, 3> kRevisionTexts = {"1.0", "2.0", "3.0"};

// Indexed by orderedSet; only the kinds with a name of their own.
constexpr std::array<const char*, 6> kOrderedSetTexts = {
    nullptr, "SOP", "SOP'", "SOP''", "Hard Reset", "Cable Reset",
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string_view KCodeText(uint8_t code)
{
    switch (code) {
    case kSymbolSync1:
        return "[SYNC-1]";
    case kSymbolSync2:
        return "[SYNC-2]";
    case kSymbolSync3:
        return "[SYNC-3]";
    case kSymbolRst1:
        return "[RST-1]";
    case kSymbolRst2:
        return "[RST-2]";
    case kSymbolEop:
        return "[EOP]";
    default:
        return {};
    }
}

std::string RevisionText(const CCCPacket& packet)
{
    if (!IsSopKind(packet.orderedSet))
        return {};
    const unsigned revision = HeaderRevision(messageHeader(packet));
    if (revision < kRevisionTexts.size())
        return kRevisionTexts[revision];
    return Format("Rsv(%d)", int(revision));
}

std::string OrderedSetText(const CCCPacket& packet)
{
    if (packet.orderedSet < kOrderedSetTexts.size() && kOrderedSetTexts[packet.orderedSet])
        return kOrderedSetTexts[packet.orderedSet];
    return "Invalid";
}

std::string PowerRoleText(const CCCPacket& packet)
{
    if (packet.orderedSet != kOsSop)
        return {};
    return HeaderPowerRoleSource(messageHeader(packet)) ? "Source" : "Sink";
}

std::string DataRoleText(const CCCPacket& packet)
{
    if (packet.orderedSet != kOsSop)
        return {};
    return HeaderDataRoleDfp(messageHeader(packet)) ? "DFP" : "UFP";
}

std::string CablePlugText(const CCCPacket& packet)
{
    if (packet.orderedSet != kOsSopPrime && packet.orderedSet != kOsSopDoublePrime)
        return {};
    return HeaderFromCablePlug(messageHeader(packet)) ? "Cable Plug" : "UFP or DFP";
}

void WriteSymbolListText(const CCCPacket& packet, std::string& text)
{
    static thread_local std::vector<uint8_t> room;
    const size_t count = ReadSymbols(packet, room);
    const std::span<const uint8_t> symbols(room.data(), count);
    size_t length = 0;
    for (uint8_t code : symbols)
        length += IsDataSymbol(code) ? 1 : KCodeText(code).size();
    text.clear();
    text.reserve(length);
    for (uint8_t code : symbols) {
        if (IsDataSymbol(code))
            text += kHexDigits[code];
        else
            text += KCodeText(code);
    }
}

std::string SymbolListText(const CCCPacket& packet)
{
    std::string text;
    WriteSymbolListText(packet, text);
    return text;
}

size_t WriteCrcText(const CCCPacket& packet, char* out)
{
    char* const start = out;
    if (!IsSopKind(packet.orderedSet)) {
        *out++ = '-';
    } else {
        for (int shift = 28; shift >= 0; shift -= 4)
            *out++ = kHexDigits[(packet.crcReceived >> shift) & 0xF];
        *out++ = 'h';
        if (!packet.crcGood)
            out = std::copy_n("(Bad)", 5, out);
    }
    return size_t(out - start);
}

std::string CrcText(const CCCPacket& packet)
{
    char text[kCrcTextMax];
    return std::string(text, WriteCrcText(packet, text));
}

}  // namespace kovaro
