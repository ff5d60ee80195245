#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "capture/text_format.h"
#include "commands.h"
#include "load_capture.h"
#include "pd/message_decoder.h"
#include "pd/message_types.h"
#include "pd/pd_texts.h"
#include "terminal_status.h"

namespace kovaro::cli {
namespace {

std::string BytesHex(const CCCPacket& p)
{
    std::string text;
    for (int i = 0; i < p.msgByteCount; ++i) {
        if (i)
            text += ' ';
        text += Format("%02X", p.msgBytes[size_t(i)]);
    }
    return text;
}

std::string MessageTypeOf(const CCCPacket& p) { return IsValidMessage(p) ? MessageTypeName(p) : std::string(); }

void PrintJson(const CCCPacket& p)
{
    nlohmann::ordered_json j;
    j["index"] = p.index;
    j["relTimeUs"] = p.relTimeUs;
    j["channel"] = p.channel;
    j["orderedSet"] = p.orderedSet;
    j["preambleFound"] = p.preambleFound;
    j["eopFound"] = p.eopFound;
    j["crcGood"] = p.crcGood;
    j["bytesValid"] = p.bytesValid;
    j["msgByteCount"] = p.msgByteCount;
    j["msgBytes"] = BytesHex(p);
    j["edgeCount"] = p.edgeCount;
    j["bitCount"] = p.bitCount;
    j["preambleLength"] = p.preambleLength;
    j["avgUiUs"] = std::round(double(p.avgUiUs) * 1000.0) / 1000.0;
    j["senderSide"] = p.senderSide;
    j["messageType"] = MessageTypeOf(p);
    std::printf("%s\n", j.dump().c_str());
}

void PrintTableHeader()
{
    std::printf("%7s %14s %-3s %-11s %-16s %-6s %-28s %s\n", "#", "Time(us)", "CC", "SOP", "CRC", "Sender",
                "Type", "Bytes");
}

void PrintTableRow(const CCCPacket& p)
{
    std::printf("%7d %14llu %-3s %-11s %-16s %-6u %-28s %s\n", p.index, static_cast<unsigned long long>(p.relTimeUs),
                p.channel ? "2" : "1", OrderedSetText(p).c_str(), CrcText(p).c_str(), p.senderSide,
                MessageTypeOf(p).c_str(), BytesHex(p).c_str());
}

}  // namespace

int RunDecode(const std::string& path, DecodeFormat format)
{
    TerminalStatus status;
    CCaptureStore store(&status);
    if (!LoadCapture(store, path))
        return 1;
    if (format == DecodeFormat::Table)
        PrintTableHeader();
    for (size_t i = 0; i < store.PacketCount(); ++i) {
        const CCCPacket& p = *store.PacketAt(i);
        if (format == DecodeFormat::Jsonl)
            PrintJson(p);
        else
            PrintTableRow(p);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kovaro::cli
