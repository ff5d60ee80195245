#include "pd/power_data_objects.h"

#include <array>
#include <span>

#include "capture/text_format.h"
#include "pd/message_header.h"
#include "pd/message_payload.h"

namespace kovaro {
namespace {

// PDO fields. Raw fields are multiplied by their unit here, so the texts
// only ever see mV, mA, mW and W.
constexpr int FixedVoltageMv(uint32_t pdo) { return int(Bits(pdo, 19, 10)) * 50; }
constexpr int FixedCurrentMa(uint32_t pdo) { return int(Bits(pdo, 9, 0)) * 10; }
constexpr int FixedPeakCurrent(uint32_t pdo) { return int(Bits(pdo, 21, 20)); }
constexpr unsigned SinkFastRoleSwap(uint32_t pdo) { return Bits(pdo, 24, 23); }
// Battery and Variable share the voltage range.
constexpr int RangeMaxVoltageMv(uint32_t pdo) { return int(Bits(pdo, 29, 20)) * 50; }
constexpr int RangeMinVoltageMv(uint32_t pdo) { return int(Bits(pdo, 19, 10)) * 50; }
constexpr int BatteryPowerMw(uint32_t pdo) { return int(Bits(pdo, 9, 0)) * 250; }
constexpr int VariableCurrentMa(uint32_t pdo) { return int(Bits(pdo, 9, 0)) * 10; }
constexpr int PpsMaxVoltageMv(uint32_t pdo) { return int(Bits(pdo, 24, 17)) * 100; }
constexpr int PpsMinVoltageMv(uint32_t pdo) { return int(Bits(pdo, 15, 8)) * 100; }
constexpr int PpsCurrentMa(uint32_t pdo) { return int(Bits(pdo, 6, 0)) * 50; }
constexpr bool PpsPowerLimited(uint32_t pdo) { return Bit(pdo, 27); }
constexpr int EprAvsMaxVoltageMv(uint32_t pdo) { return int(Bits(pdo, 25, 17)) * 100; }
constexpr int EprAvsMinVoltageMv(uint32_t pdo) { return int(Bits(pdo, 15, 8)) * 100; }
constexpr int EprAvsPdpW(uint32_t pdo) { return int(Bits(pdo, 7, 0)); }
constexpr int AvsPeakCurrent(uint32_t pdo) { return int(Bits(pdo, 27, 26)); }
constexpr int SprAvs9To15CurrentMa(uint32_t pdo) { return int(Bits(pdo, 19, 10)) * 10; }
constexpr int SprAvs15To20CurrentMa(uint32_t pdo) { return int(Bits(pdo, 9, 0)) * 10; }

// RDO fields
constexpr int RdoObjectPosition(uint32_t rdo) { return int(Bits(rdo, 31, 28)); }
constexpr bool RdoGiveBack(uint32_t rdo) { return Bit(rdo, 27); }
constexpr int RdoOperatingCurrentMa(uint32_t rdo) { return int(Bits(rdo, 19, 10)) * 10; }
constexpr int RdoLimitCurrentMa(uint32_t rdo) { return int(Bits(rdo, 9, 0)) * 10; }
constexpr int RdoOperatingPowerMw(uint32_t rdo) { return int(Bits(rdo, 19, 10)) * 250; }
constexpr int RdoLimitPowerMw(uint32_t rdo) { return int(Bits(rdo, 9, 0)) * 250; }
constexpr int RdoApdoCurrentMa(uint32_t rdo) { return int(Bits(rdo, 6, 0)) * 50; }
// SPR PPS asks in 20 mV steps over 11 bits, the AVS kinds in 25 mV over 12.
constexpr int RdoPpsVoltageMv(uint32_t rdo) { return int(Bits(rdo, 19, 9)) * 20; }
constexpr int RdoAvsVoltageMv(uint32_t rdo) { return int(Bits(rdo, 20, 9)) * 25; }

struct FlagText {
    int bit;
    const char* text;
};

constexpr FlagText kSourceFixedFlags[] = {
    {29, "(Dual-Role Power)"}, {28, "(USB Suspend)"},   {27, "(Unconstrained)"}, {26, "(USB Communications)"},
    {25, "(Data-Role Data)"},  {24, "(Unchunked)"},     {23, "(EPR)"},
};
// The sink lists Unconstrained before Higher Capability, unlike the bit order.
constexpr FlagText kSinkFixedFlags[] = {
    {29, "(Dual-Role Power)"}, {27, "(Unconstrained)"}, {28, "(Higher Capability)"},
    {26, "(USB Communications)"}, {25, "(Data-Role Data)"},
};
constexpr FlagText kEprSourceFixedFlags[] = {
    {29, "(DRP)"}, {28, "(USB Suspend)"}, {27, "(Unconstrained)"}, {26, "(USB Comm)"},
    {25, "(DRD)"}, {24, "(Unchunked)"},   {23, "(EPR)"},
};
constexpr FlagText kEprSinkFixedFlags[] = {
    {29, "(DRP)"}, {27, "(Unconstrained)"}, {28, "(HiCap)"}, {26, "(USB Comm)"}, {25, "(DRD)"},
};
constexpr FlagText kRequestFlags[] = {
    {26, "(Capability Mismatch)"}, {25, "(USB Commincations Capable)"}, {24, "(No USB Suspend)"},
    {23, "(Unchunked)"},           {22, "(EPR)"},
};

// Indexed by B24-23 of a sink Fixed PDO; 0 shows nothing.
constexpr std::array<const char*, 4> kFastRoleSwapTexts = {
    nullptr, "(FRSwap Default USB)", "(FRSwap 1.5A@5V)", "(FRSwap 3.0A@5V)"};

// Indexed by PdoKind.
constexpr std::array<const char*, 7> kRequestKindNames = {
    "Fixed", "Battery", "Variable", "APDO:SPR PPS", "APDO:EPR AVS", "APDO:SPR AVS", "APDO:Unknown"};

void AppendFlags(std::string& text, uint32_t value, std::span<const FlagText> flags)
{
    for (const FlagText& flag : flags) {
        if (Bit(value, flag.bit))
            text += flag.text;
    }
}

void AppendFastRoleSwap(std::string& text, uint32_t pdo)
{
    if (const char* frs = kFastRoleSwapTexts[SinkFastRoleSwap(pdo)])
        text += frs;
}

// The APDO entry after "<APDO:", the same in the long and the short form.
void AppendApdo(std::string& text, uint32_t pdo, bool sink)
{
    switch (PdoKindOf(pdo)) {
    case PdoKind::SprPps:
        text += "SPR PPS>";
        text += Format("%d-%d[mV]/%d[mA]", PpsMinVoltageMv(pdo), PpsMaxVoltageMv(pdo), PpsCurrentMa(pdo));
        if (!sink && PpsPowerLimited(pdo))
            text += "(PPSPowerLimited)";
        break;
    case PdoKind::EprAvs:
        text += "EPR AVS>";
        text += Format("%d-%d[mV]", EprAvsMinVoltageMv(pdo), EprAvsMaxVoltageMv(pdo));
        text += Format("(PDP=%d[W])", EprAvsPdpW(pdo));
        if (!sink)
            text += Format("(Peak Current=%d)", AvsPeakCurrent(pdo));
        break;
    case PdoKind::SprAvs:
        text += "SPR AVS>";
        text += Format("(9-15[V]:%d[mA])", SprAvs9To15CurrentMa(pdo));
        text += Format("(15-20[V]:%d[mA])", SprAvs15To20CurrentMa(pdo));
        if (!sink)
            text += Format("(Peak Current=%d)", AvsPeakCurrent(pdo));
        break;
    default:
        text += "Unknown>";
        break;
    }
}

void AppendPdo(std::string& text, uint32_t pdo, bool sink)
{
    switch (PdoKindOf(pdo)) {
    case PdoKind::Fixed:
        text += "<Fixed>";
        text += Format(" %d[mV]/%d[mA] ", FixedVoltageMv(pdo), FixedCurrentMa(pdo));
        if (sink) {
            AppendFlags(text, pdo, kSinkFixedFlags);
            AppendFastRoleSwap(text, pdo);
        } else {
            AppendFlags(text, pdo, kSourceFixedFlags);
            text += Format("(Peak Current=%d)", FixedPeakCurrent(pdo));
        }
        break;
    case PdoKind::Battery:
        text += "<Battery>";
        text += Format(" %d-%d[mV] ", RangeMinVoltageMv(pdo), RangeMaxVoltageMv(pdo));
        text += Format("(MaxPower=%d[mW])", BatteryPowerMw(pdo));
        break;
    case PdoKind::Variable:
        text += "<None-Battery>";
        text += Format(" %d-%d[mV]/%d[mA] ", RangeMinVoltageMv(pdo), RangeMaxVoltageMv(pdo), VariableCurrentMa(pdo));
        break;
    default:
        text += "<APDO:";
        AppendApdo(text, pdo, sink);
        break;
    }
}

// The short form of the EPR capabilities: fixed supplies in volts and amperes,
// abbreviated flags, no spaces around the values.
void AppendShortPdo(std::string& text, uint32_t pdo, bool sink)
{
    switch (PdoKindOf(pdo)) {
    case PdoKind::Fixed: {
        text += "<Fix>";
        const float volts = float(FixedVoltageMv(pdo)) / 1000.0f;
        const float amperes = float(FixedCurrentMa(pdo)) / 1000.0f;
        text += Format("%.2fV/%.2fA", double(volts), double(amperes));
        if (sink) {
            AppendFlags(text, pdo, kEprSinkFixedFlags);
            AppendFastRoleSwap(text, pdo);
        } else {
            AppendFlags(text, pdo, kEprSourceFixedFlags);
        }
        break;
    }
    case PdoKind::Battery:
        text += "<Battery>";
        text += Format("%d-%d[mV]", RangeMinVoltageMv(pdo), RangeMaxVoltageMv(pdo));
        text += Format("(MaxPower=%d[mW])", BatteryPowerMw(pdo));
        break;
    case PdoKind::Variable:
        text += "<None-Battery>";
        text += Format("%d-%d[mV]/%d[mA]", RangeMinVoltageMv(pdo), RangeMaxVoltageMv(pdo), VariableCurrentMa(pdo));
        break;
    default:
        text += "<APDO:";
        AppendApdo(text, pdo, sink);
        break;
    }
}

void AppendRequestedValues(std::string& text, uint32_t rdo, PdoKind kind)
{
    switch (kind) {
    case PdoKind::Battery:
        text += Format("(Operating Power=%d[mW])", RdoOperatingPowerMw(rdo));
        text += Format(RdoGiveBack(rdo) ? "(Min Operating Power=%d[mW])" : "(Max Operating Power=%d[mW])",
                       RdoLimitPowerMw(rdo));
        if (RdoGiveBack(rdo))
            text += "(GiveBack)";
        break;
    case PdoKind::SprPps:
        text += Format("(Operating Current=%d[mA])", RdoApdoCurrentMa(rdo));
        text += Format("(Output Voltage=%d[mV])", RdoPpsVoltageMv(rdo));
        break;
    case PdoKind::EprAvs:
    case PdoKind::SprAvs:
        text += Format("(Operating Current=%d[mA])", RdoApdoCurrentMa(rdo));
        text += Format("(Output Voltage=%d[mV])", RdoAvsVoltageMv(rdo));
        break;
    case PdoKind::UnknownApdo:
        break;
    case PdoKind::Fixed:
    case PdoKind::Variable:
        text += Format("(Operating Current=%d[mA])", RdoOperatingCurrentMa(rdo));
        text += Format(RdoGiveBack(rdo) ? "(Min Operating Current=%d[mA])" : "(Max Operating Current=%d[mA])",
                       RdoLimitCurrentMa(rdo));
        if (RdoGiveBack(rdo))
            text += "(GiveBack)";
        break;
    }
}

}  // namespace

PdoKind PdoKindOf(uint32_t pdo)
{
    switch (Bits(pdo, 31, 30)) {
    case 0:
        return PdoKind::Fixed;
    case 1:
        return PdoKind::Battery;
    case 2:
        return PdoKind::Variable;
    default:
        break;
    }
    switch (Bits(pdo, 29, 28)) {
    case 0:
        return PdoKind::SprPps;
    case 1:
        return PdoKind::EprAvs;
    case 2:
        return PdoKind::SprAvs;
    default:
        return PdoKind::UnknownApdo;
    }
}

std::string CapabilitiesDescription(const CCCPacket& packet, bool sink)
{
    std::string text;
    if (ReceivedExtendedMessage(packet))
        return text;
    const int count = DataObjectsPresent(packet);
    for (int n = 1; n <= count; ++n) {
        text += Format("[%d]", n);
        AppendPdo(text, dataObject(packet, n), sink);
        text += ' ';
    }
    return text;
}

std::string RequestDescription(const CCCPacket& packet, bool epr)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    // A header that announces the right count is not enough: the objects
    // must also have been received.
    const int expected = epr ? 2 : 1;
    if (int(HeaderObjectCount(messageHeader(packet))) != expected || DataObjectsPresent(packet) != expected)
        return "Invalid Data Objects Count.";

    const uint32_t rdo = dataObject(packet, 1);
    const int position = RdoObjectPosition(rdo);
    std::string text = Format("Position=%d", position);

    uint32_t selected = 0;
    if (epr) {
        selected = dataObject(packet, 2);
    } else {
        const CCCPacket* caps = packet.requestedCaps;
        if (caps == nullptr || position < 1 || position > DataObjectsPresent(*caps))
            return text;
        selected = dataObject(*caps, position);
    }

    const PdoKind kind = PdoKindOf(selected);
    text += '<';
    text += kRequestKindNames[size_t(kind)];
    text += "> ";
    AppendRequestedValues(text, rdo, kind);
    AppendFlags(text, rdo, kRequestFlags);
    return text;
}

std::string EprCapabilitiesDescription(const CCCPacket& packet, bool sink)
{
    std::string text;
    const std::span<const uint8_t> block = FirstChunkBlock(packet);
    const size_t count = block.size() / 4;
    for (size_t i = 1; i <= count; ++i) {
        const uint32_t pdo = Le32At(block, (i - 1) * 4);
        // EPR sources pad the SPR part of the list with zero PDOs; they
        // still take up a position, which the later numbers show.
        if (pdo == 0)
            continue;
        text += Format("[%zu]", i);
        AppendShortPdo(text, pdo, sink);
        text += ' ';
    }
    return text;
}

}  // namespace kovaro
