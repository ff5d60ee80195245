#include "pd/pd_texts.h"

#include <algorithm>
#include <array>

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

struct KCodeText {
    uint8_t code;
    const char* text;
};

constexpr KCodeText kKCodeTexts[] = {
    {kSymbolSync1, "[SYNC-1]"}, {kSymbolSync2, "[SYNC-2]"}, {kSymbolSync3, "[SYNC-3]"},
    {kSymbolRst1, "[RST-1]"},   {kSymbolRst2, "[RST-2]"},   {kSymbolEop, "[EOP]"},
};

}  // namespace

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

std::string SymbolListText(const CCCPacket& packet)
{
    std::string text;
    const size_t count = std::min(size_t(std::max(packet.symbolCount, 0)), packet.symbols.size());
    for (size_t i = 0; i < count; ++i) {
        const uint8_t code = packet.symbols[i];
        if (IsDataSymbol(code)) {
            text += Format("%X", unsigned(code));
            continue;
        }
        for (const KCodeText& k : kKCodeTexts) {
            if (k.code == code)
                text += k.text;
        }
    }
    return text;
}

std::string CrcText(const CCCPacket& packet)
{
    if (!IsSopKind(packet.orderedSet))
        return "-";
    std::string text = Format("%08Xh", unsigned(packet.crcReceived));
    if (!packet.crcGood)
        text += "(Bad)";
    return text;
}

}  // namespace kovaro
