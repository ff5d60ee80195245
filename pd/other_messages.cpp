#include "pd/other_messages.h"

#include <array>
#include <cstdint>
#include <span>

#include "capture/text_format.h"
#include "pd/message_header.h"
#include "pd/message_payload.h"

namespace kovaro {
namespace {

template <size_t N>
void AppendFrom(std::string& text, const std::array<const char*, N>& table, unsigned value)
{
    if (value < N && table[value] != nullptr)
        text += table[value];
}

struct FlagText {
    int bit;
    const char* text;
};

void AppendFlags(std::string& text, uint32_t value, std::span<const FlagText> flags)
{
    for (const FlagText& flag : flags) {
        if (Bit(value, flag.bit))
            text += flag.text;
    }
}

// Data object 1, when it was received.
bool FirstObject(const CCCPacket& packet, uint32_t& object)
{
    if (DataObjectsPresent(packet) < 1)
        return false;
    object = dataObject(packet, 1);
    return true;
}

// BIST data object
constexpr unsigned BistMode(uint32_t bdo) { return Bits(bdo, 31, 28); }
constexpr unsigned BistValue(uint32_t bdo) { return Bits(bdo, 15, 0); }
constexpr std::array<const char*, 11> kBistModes = {
    "BIST Receiver Mode",  "BIST Transmit Mode",  "Returend BIST Counters", "BIST Carrier Mode 0",
    "BIST Carrier Mode 1", "BIST Carrier Mode 2", "BIST Carrier Mode 3",    "BIST Eye Pattern",
    "BIST Test Data",      "BIST Shared Test Mode Entry", "BIST Shared Test Mode Exit",
};

// Enter_USB data object
constexpr unsigned EudoUsbMode(uint32_t eudo) { return Bits(eudo, 30, 28); }
constexpr unsigned EudoCableSpeed(uint32_t eudo) { return Bits(eudo, 23, 21); }
constexpr unsigned EudoCableType(uint32_t eudo) { return Bits(eudo, 20, 19); }
constexpr unsigned EudoCableCurrent(uint32_t eudo) { return Bits(eudo, 18, 17); }
constexpr std::array<const char*, 3> kUsbModes = {"USB Mode=USB2.0 ", "USB Mode=USB3.2 ", "USB Mode=USB4 "};
constexpr const char* kUnknownUsbMode = "USB Mode=Unknown ";
constexpr FlagText kUsbDrdFlags[] = {{26, "(USB4 DRD)"}, {25, "(USB3 DRD)"}};
constexpr std::array<const char*, 8> kCableSpeeds = {
    "(CableSpeed=USB2.0 only)", "(CableSpeed=USB3.2 Gen1)", "(CableSpeed=USB3.2/USB4 Gen2)",
    "(CableSpeed=USB4 Gen3)",   "(CableSpeed=USB4 Gen4)",   nullptr, nullptr, nullptr};
constexpr std::array<const char*, 4> kCableTypes = {
    "(CableType=Passive)", "(CableType=Active Re-timer)", "(CableType=Active Re-driver)",
    "(CableType=Optically isolated)"};
constexpr std::array<const char*, 4> kCableCurrents = {nullptr, nullptr, "(CableCurrent=3A)", "(CableCurrent=5A)"};
constexpr FlagText kTunnelFlags[] = {
    {16, "(PCIe Support)"}, {15, "(DP Support)"}, {14, "(TBT Support)"}, {13, "(Host Present)"}};

// EPR_Mode data object
constexpr unsigned EprModeAction(uint32_t eprmdo) { return Bits(eprmdo, 31, 24); }
constexpr unsigned EprModeData(uint32_t eprmdo) { return Bits(eprmdo, 23, 16); }
enum EprModeActionCode : unsigned {
    kEprEnter = 1,
    kEprEnterAcknowledged = 2,
    kEprEnterSucceeded = 3,
    kEprEnterFailed = 4,
    kEprExit = 5,
};
constexpr std::array<const char*, 6> kEprEnterFailCauses = {
    "(Unknown cause)",
    "(Cable not EPR capable)",
    "(Source failed to become VCONN source)",
    "(EPR Mode Capable bit not set in RDO)",
    "(Source unable to enter EPR Mode)",
    "(EPR Mode Capable bit not set in PDO)",
};

// Source_Info data objects
constexpr bool SourceInfoGuaranteed(uint32_t sido) { return Bit(sido, 31); }
constexpr unsigned SourceInfoMaxPdpW(uint32_t sido) { return Bits(sido, 23, 16); }
constexpr unsigned SourceInfoPresentPdpW(uint32_t sido) { return Bits(sido, 15, 8); }
constexpr unsigned SourceInfoReportedPdpW(uint32_t sido) { return Bits(sido, 7, 0); }
constexpr bool SourceInfo2DpsPort(uint32_t sido) { return Bit(sido, 30); }
constexpr unsigned SourceInfo2MaxPdpHalfW(uint32_t sido) { return Bits(sido, 17, 9); }
constexpr unsigned SourceInfo2GuaranteedPdpHalfW(uint32_t sido) { return Bits(sido, 8, 0); }

// Revision data object
constexpr unsigned RevisionMajor(uint32_t rmdo) { return Bits(rmdo, 31, 28); }
constexpr unsigned RevisionMinor(uint32_t rmdo) { return Bits(rmdo, 27, 24); }
constexpr unsigned VersionMajor(uint32_t rmdo) { return Bits(rmdo, 23, 20); }
constexpr unsigned VersionMinor(uint32_t rmdo) { return Bits(rmdo, 19, 16); }

// Extended_Control types
constexpr std::array<const char*, 5> kExtendedControlTypes = {
    nullptr, "EPR_Get_Source_Cap", "EPR_Get_Sink_Cap", "EPR_KeepAlive", "EPR_KeepAlive_Ack"};

// Byte positions in the Source_Capabilities_Extended and
// Sink_Capabilities_Extended blocks.
constexpr size_t kSprSourcePdpByte = 23;
constexpr size_t kEprSourcePdpByte = 24;
constexpr size_t kSinkMinimumPdpByte = 18;
constexpr size_t kEprSinkMinimumPdpByte = 21;
constexpr uint8_t kSprPdpMask = 0x7F;  // bit 7 is reserved in the SPR ratings

}  // namespace

std::string BistDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    uint32_t bdo = 0;
    if (!FirstObject(packet, bdo))
        return "No BIST DO";
    const unsigned mode = BistMode(bdo);
    std::string text = mode < kBistModes.size() ? std::string(kBistModes[mode])
                                                : Format("(Unknown BIST code %u)", mode);
    text += ' ';
    text += Format("(16-bit unsigned integer = %04Xh)", BistValue(bdo));
    return text;
}

std::string CountryDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    uint32_t ccdo = 0;
    if (!FirstObject(packet, ccdo))
        return "No Country Code DO";
    return Format("CCDO=%08Xh)", ccdo);
}

std::string EnterUsbDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    if (HeaderObjectCount(messageHeader(packet)) != 1 || DataObjectsPresent(packet) != 1)
        return "Invalid Data Objects Count.";
    const uint32_t eudo = dataObject(packet, 1);
    const unsigned mode = EudoUsbMode(eudo);
    std::string text = mode < kUsbModes.size() ? kUsbModes[mode] : kUnknownUsbMode;
    AppendFlags(text, eudo, kUsbDrdFlags);
    AppendFrom(text, kCableSpeeds, EudoCableSpeed(eudo));
    AppendFrom(text, kCableTypes, EudoCableType(eudo));
    AppendFrom(text, kCableCurrents, EudoCableCurrent(eudo));
    AppendFlags(text, eudo, kTunnelFlags);
    return text;
}

std::string EprModeDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    uint32_t eprmdo = 0;
    if (!FirstObject(packet, eprmdo))
        return "(No EPR Mode Data Object)";
    const unsigned data = EprModeData(eprmdo);
    switch (EprModeAction(eprmdo)) {
    case kEprEnter:
        return "Enter" + Format(" (EPR Sink Operational PDP=%u[W])", data);
    case kEprEnterAcknowledged:
        return "Enter Acknowledged";
    case kEprEnterSucceeded:
        return "Enter Succeeded";
    case kEprEnterFailed: {
        std::string text = "Enter Failed ";
        AppendFrom(text, kEprEnterFailCauses, data);
        return text;
    }
    case kEprExit:
        return "Exit";
    default:
        return "(Unknown Action)";
    }
}

std::string SourceInfoDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    uint32_t sido = 0;
    if (!FirstObject(packet, sido))
        return "(No Source Info Data Object)";
    std::string text = SourceInfoGuaranteed(sido) ? "Port Type=Guaranteed" : "Port Type=Managed";
    text += Format("(Max PDP=%u[W])", SourceInfoMaxPdpW(sido));
    text += Format("(Present PDP=%u[W])", SourceInfoPresentPdpW(sido));
    text += Format("(Reported PDP=%u[W])", SourceInfoReportedPdpW(sido));
    if (DataObjectsPresent(packet) < 2)
        return text;

    const uint32_t second = dataObject(packet, 2);
    text += " [SIDO2] ";
    text += SourceInfoGuaranteed(second) ? "(PortType=Guaranteed)" : "(PortType=Managed)";
    text += SourceInfo2DpsPort(second) ? "(DPS Port)" : "(Non DPS port)";
    const float maxW = float(SourceInfo2MaxPdpHalfW(second)) * 0.5f;
    const float guaranteedW = float(SourceInfo2GuaranteedPdpHalfW(second)) * 0.5f;
    text += Format("(Max PDP=%.1f[W])", double(maxW));
    text += Format("(Guaranteed PDP=%.1f[W])", double(guaranteedW));
    return text;
}

std::string RevisionDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    uint32_t rmdo = 0;
    if (!FirstObject(packet, rmdo))
        return "(No Revision Data Object)";
    return Format("Revision %u.%u, Version %u.%u", RevisionMajor(rmdo), RevisionMinor(rmdo), VersionMajor(rmdo),
                  VersionMinor(rmdo));
}

std::string ExtendedControlDescription(const CCCPacket& packet)
{
    // The extended header and the type byte must both have been received.
    if (packet.msgByteCount <= kExtendedDataOffset)
        return {};
    if (ExtHeaderDataSize(extendedHeader(packet)) <= 1)
        return {};
    const unsigned type = packet.msgBytes[kExtendedDataOffset];
    if (type < kExtendedControlTypes.size() && kExtendedControlTypes[type] != nullptr)
        return kExtendedControlTypes[type];
    return "(Invalid Type)";
}

std::string SourceRatingDescription(const CCCPacket& packet)
{
    const std::span<const uint8_t> block = FirstChunkBlock(packet);
    std::string text;
    if (block.size() > kSprSourcePdpByte)
        text += Format("(SPR Source Rating=%d[W])", block[kSprSourcePdpByte] & kSprPdpMask);
    if (block.size() > kEprSourcePdpByte)
        text += Format("(EPR Source Rating=%d[W])", block[kEprSourcePdpByte]);
    return text;
}

std::string SinkRatingDescription(const CCCPacket& packet)
{
    const std::span<const uint8_t> block = FirstChunkBlock(packet);
    std::string text;
    const size_t spr = kSinkMinimumPdpByte;
    if (block.size() > spr + 2)
        text += Format("(Sink Min/Ope/Max PDP=%d/%d/%d[W])", block[spr] & kSprPdpMask, block[spr + 1] & kSprPdpMask,
                       block[spr + 2] & kSprPdpMask);
    const size_t epr = kEprSinkMinimumPdpByte;
    if (block.size() > epr + 2)
        text += Format("(EPR Sink Min/Ope/Max PDP=%d/%d/%d[W])", block[epr], block[epr + 1], block[epr + 2]);
    return text;
}

}  // namespace kovaro
