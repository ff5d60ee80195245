// sigrok's own USB PD decoder against our sessions: what it finds on each
// line must be what Kovaro decodes from the record file.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "interop/sigrok_session_writer.h"
#include "pd/crc32.h"
#include "tests/interop/interop_fixtures.h"

namespace kovaro {
namespace {

using test::TempDir;

bool HaveSigrokCli() { return std::system("sigrok-cli --version >/dev/null 2>&1") == 0; }

std::string Hex(uint64_t v, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(v));
    return text;
}

// A message as the decoder annotates it: header, data objects, CRC.
std::string MessageText(uint16_t header, const std::vector<uint32_t>& objects, uint32_t crc)
{
    std::string text = "H:" + Hex(header, 4);
    for (size_t i = 0; i < objects.size(); ++i)
        text += " [" + std::to_string(i) + "]" + Hex(objects[i], 8);
    return text + " CRC:" + Hex(crc, 8);
}

// The messages with a good CRC that sigrok-cli finds on one line of a session.
std::vector<std::string> SigrokMessages(const std::filesystem::path& session, const char* line)
{
    const std::string command = "sigrok-cli -i '" + session.string() + "' -P usb_power_delivery:cc1=" + line +
                                " -A usb_power_delivery=header:data:crc 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::vector<std::string> messages;
    if (!pipe)
        return messages;
    uint16_t header = 0;
    std::vector<uint32_t> objects;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string text = buffer;
        const size_t colon = text.find(": ");
        if (colon == std::string::npos)
            continue;
        text = text.substr(colon + 2);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.rfind("H:", 0) == 0) {
            header = uint16_t(std::stoul(text.substr(2), nullptr, 16));
            objects.clear();
        } else if (text.rfind("CRC:", 0) == 0) {
            const uint32_t crc = uint32_t(std::stoul(text.substr(4), nullptr, 16));
            std::vector<uint8_t> bytes{uint8_t(header), uint8_t(header >> 8)};
            for (uint32_t o : objects)
                for (int b = 0; b < 4; ++b)
                    bytes.push_back(uint8_t(o >> (8 * b)));
            if (PdCrc32(bytes) == crc)
                messages.push_back(MessageText(header, objects, crc));
        } else if (text.size() > 3 && text[0] == '[' && text.find(']') != std::string::npos) {
            objects.push_back(uint32_t(std::stoul(text.substr(text.find(']') + 1), nullptr, 16)));
        }
    }
    pclose(pipe);
    return messages;
}

std::vector<std::string> OurMessages(const CCaptureStore& store, int channel)
{
    std::vector<std::string> messages;
    for (size_t i = 0; i < store.PacketCount(); ++i) {
        const CCCPacket& p = *store.PacketAt(i);
        if (p.channel != channel || !p.crcGood || p.msgByteCount < 2)
            continue;
        std::vector<uint32_t> objects;
        for (int k = 2; k + 4 <= p.msgByteCount; k += 4)
            objects.push_back(uint32_t(p.msgBytes[size_t(k)]) | uint32_t(p.msgBytes[size_t(k + 1)]) << 8 |
                              uint32_t(p.msgBytes[size_t(k + 2)]) << 16 | uint32_t(p.msgBytes[size_t(k + 3)]) << 24);
        messages.push_back(MessageText(uint16_t(p.msgBytes[0] | p.msgBytes[1] << 8), objects, p.crcReceived));
    }
    return messages;
}

TEST(SigrokPeer, UsbPdDecoderFindsEveryMessageOnBothLines)
{
    if (!HaveSigrokCli())
        GTEST_SKIP() << "sigrok-cli is not installed";
    for (std::string_view name : sim::BuiltinScenarioNames()) {
        SCOPED_TRACE(std::string(name));
        TempDir dir;
        sim::AnalyzerConfig config;
        config.tickDivisor = name == "vdm" ? 12 : name == "swap" ? 8 : 20;
        ASSERT_TRUE(test::WriteSimulatedCapture(dir / "a.kvr", test::Builtin(name, 1500000), config));
        ASSERT_EQ(interop::WriteSigrokSession(dir / "a.kvr", dir / "a.sr"), "");
        CCaptureStore store;
        ASSERT_TRUE(store.Load((dir / "a.kvr").string()));
        for (int line = 0; line < 2; ++line) {
            const std::vector<std::string> ours = OurMessages(store, line);
            const std::vector<std::string> theirs = SigrokMessages(dir / "a.sr", line == 0 ? "CC1" : "CC2");
            if (line == 0) {
                EXPECT_FALSE(ours.empty());
            }
            if (name != "noisy") {
                EXPECT_EQ(theirs, ours);
                continue;
            }
            // sigrok takes a message without its EOP; everything we find it must find too.
            auto at = theirs.begin();
            for (const std::string& m : ours) {
                at = std::find(at, theirs.end(), m);
                ASSERT_NE(at, theirs.end()) << m;
                ++at;
            }
        }
    }
}

}  // namespace
}  // namespace kovaro
