// Whatever a capture file holds, the readers answer with a clear message:
// no crash, no unbounded memory.
#include <gtest/gtest.h>

#include <sstream>

#include "interop/sigrok_metadata.h"
#include "interop/sigrok_session_reader.h"
#include "interop/vcd_reader.h"
#include "tests/interop/interop_fixtures.h"

namespace kovaro {
namespace {

using interop::LogicCapture;
using interop::Outcome;
using test::TempDir;

const std::string kGoodMetadata = "[device 1]\ncapturefile=logic-1\ntotal probes=2\nsamplerate=2.4 MHz\n"
                                  "probe1=CC1\nprobe2=CC2\nunitsize=1\n";

TEST(SigrokMetadata, ReadsRatesNamesAndRefusesAbsurdValues)
{
    const Outcome<interop::SigrokMetadata> good = interop::ParseSigrokMetadata(kGoodMetadata);
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.value->sampleRateHz, 2400000u);
    EXPECT_EQ(good.value->probeNames.at(2), "CC2");

    const struct {
        const char* text;
        const char* error;  // a piece of the message
    } bad[] = {
        {"[device 1]\nsamplerate=0 Hz\n", "sample rate"},
        {"[device 1]\nsamplerate=999 GHz\n", "sample rate"},
        {"[device 1]\nsamplerate=fast\n", "sample rate"},
        {"[device 1]\nsamplerate=1 MHz\nunitsize=100\n", "unit size"},
        {"[device 1]\nsamplerate=1 MHz\ntotal probes=1000\n", "logic channel count"},
        {"[device 1]\nsamplerate=1 MHz\ntotal probes=16\nunitsize=1\n", "16 logic channels in 1-byte"},
        {"[device 1]\nsamplerate=1 MHz\ntotal analog=100000\n", "analog channel count"},
        {"[device 1]\nsamplerate=1 MHz\ntotal probes=2\nprobe9=X\n", "logic channel 9"},
        {"[device 1]\nsamplerate=1 MHz\ncapturefile=../x\n", "capture file"},
        {"[device 2]\nsamplerate=1 MHz\n", "[device 1]"},
        {"[device 1]\nunitsize=1\n", "no sample rate"},
    };
    for (const auto& c : bad) {
        const Outcome<interop::SigrokMetadata> m = interop::ParseSigrokMetadata(c.text);
        EXPECT_FALSE(m) << c.text;
        EXPECT_NE(m.error.find(c.error), std::string::npos) << m.error;
    }
    const struct {
        const char* text;
        uint64_t hz;
    } rates[] = {{"2400 kHz", 2400000}, {"2.4 MHz", 2400000}, {"6 MHz", 6000000}, {"12000000", 12000000},
                 {"1 GHz", 1000000000}, {"200 kHz", 200000}, {"-5 kHz", 0}, {"", 0}};
    for (const auto& r : rates)
        EXPECT_EQ(interop::ParseSampleRate(r.text), r.hz) << r.text;
    EXPECT_EQ(interop::SampleRateText(2400000), "2400 kHz");
    EXPECT_EQ(interop::SampleRateText(6000000), "6 MHz");
}

TEST(SigrokSession, ReadsToggles)
{
    TempDir dir;
    // CC1 (bit 0) toggles at samples 2 and 5, CC2 (bit 1) at 4, split across two chunks.
    test::WriteZip(dir / "a.sr", {{"version", "2"}, {"metadata", kGoodMetadata},
                                  {"logic-1-1", std::string("\x00\x00\x01\x01", 4)},
                                  {"logic-1-2", std::string("\x03\x02\x02", 3)}});
    const Outcome<LogicCapture> c = interop::ReadSigrokSession(dir / "a.sr");
    ASSERT_TRUE(c) << c.error;
    EXPECT_EQ(c.value->sampleCount, 7u);
    ASSERT_EQ(c.value->logic.size(), 2u);
    EXPECT_EQ(c.value->logic[0].toggles, (std::vector<uint64_t>{2, 5}));
    EXPECT_EQ(c.value->logic[1].toggles, (std::vector<uint64_t>{4}));
}

TEST(SigrokSession, DamagedArchivesAreRefusedWithAMessage)
{
    TempDir dir;
    test::WriteZip(dir / "good.sr", {{"version", "2"}, {"metadata", kGoodMetadata},
                                     {"logic-1-1", std::string(100000, '\x01')}});
    const std::string good = test::ReadAll(dir / "good.sr");

    std::vector<std::pair<const char*, std::string>> cases;
    cases.emplace_back("empty", "");
    cases.emplace_back("not a zip", "PK\x03\x04 this is no archive");
    for (size_t cut : {good.size() / 3, good.size() / 2, good.size() - 10})
        cases.emplace_back("truncated", good.substr(0, cut));
    std::string flipped = good;
    flipped[flipped.size() / 4] ^= 0x55;
    cases.emplace_back("corrupt", flipped);
    for (const auto& [what, bytes] : cases) {
        const Outcome<LogicCapture> c =
            interop::ReadSigrokSession(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_FALSE(c) << what;
        EXPECT_FALSE(c.error.empty()) << what;
    }

    test::WriteZip(dir / "v3.sr", {{"version", "3"}, {"metadata", kGoodMetadata}});
    EXPECT_NE(interop::ReadSigrokSession(dir / "v3.sr").error.find("version"), std::string::npos);
    test::WriteZip(dir / "nometa.sr", {{"version", "2"}});
    EXPECT_NE(interop::ReadSigrokSession(dir / "nometa.sr").error.find("metadata"), std::string::npos);
    test::WriteZip(dir / "odd.sr",
                   {{"version", "2"},
                    {"metadata", "[device 1]\nsamplerate=1 MHz\ntotal probes=9\nunitsize=2\n"},
                    {"logic-1-1", "abc"}});
    EXPECT_NE(interop::ReadSigrokSession(dir / "odd.sr").error.find("whole number"), std::string::npos);
}

// A member that inflates to more than the archive declares is not trusted.
TEST(SigrokSession, MemberInflatingPastItsDeclaredSizeIsRefused)
{
    TempDir dir;
    const std::string samples(4 << 20, '\0');
    test::WriteZip(dir / "bomb.sr", {{"version", "2"}, {"metadata", kGoodMetadata}, {"logic-1-1", samples}});
    std::string bytes = test::ReadAll(dir / "bomb.sr");
    // Declare 1000 bytes in the local header and in the central directory.
    auto patch = [&](const std::string& signature, size_t sizeOffset) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            const size_t nameLength = uint8_t(bytes[at + (signature[2] == 1 ? 28 : 26)]);
            const size_t nameOffset = at + (signature[2] == 1 ? 46 : 30);
            if (bytes.compare(nameOffset, nameLength, "logic-1-1") != 0)
                continue;
            const uint32_t declared = 1000;
            std::memcpy(&bytes[at + sizeOffset], &declared, 4);
        }
    };
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    const Outcome<LogicCapture> c =
        interop::ReadSigrokSession(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_FALSE(c);
    EXPECT_FALSE(c.error.empty());
}

TEST(Vcd, ReadsWiresAndRefusesBrokenDumps)
{
    std::istringstream good("$timescale 10ns $end\n$scope module a $end\n$var wire 1 ! cc1 $end\n"
                            "$var wire 8 # bus $end\n$var wire 1 % CC2 $end\n$upscope $end\n$enddefinitions $end\n"
                            "#0 $dumpvars 0! b0 # 1% $end\n#5 1! b101 #\n#7 0% #9 0! #9 0!\n");
    const Outcome<LogicCapture> c = interop::ReadVcd(good);
    ASSERT_TRUE(c) << c.error;
    EXPECT_EQ(c.value->sampleRateHz, 100000000u);
    ASSERT_EQ(c.value->logic.size(), 2u);
    EXPECT_EQ(c.value->logic[0].toggles, (std::vector<uint64_t>{5, 9}));
    EXPECT_TRUE(c.value->logic[1].initialLevel);
    EXPECT_EQ(c.value->logic[1].toggles, (std::vector<uint64_t>{7}));

    const char* const header = "$timescale 1ns $end $var wire 1 ! a $end $enddefinitions $end\n";
    const struct {
        std::string text;
        const char* error;
    } bad[] = {
        {"$var wire 1 ! a $end $enddefinitions $end #0 1!", "no $timescale"},
        {"$timescale 3ns $end $enddefinitions $end", "timescale"},
        {"$timescale 1ns $end $var wire 1 ! a", "$var"},
        {"$timescale 1ns $end", "$enddefinitions"},
        {std::string(header) + "#10 1! #5 0!", "backwards"},
        {std::string(header) + "#10 1?", "undeclared"},
        {std::string(header) + "#1x", "not a time"},
        {std::string(header) + "hello", "not a value change"},
        {std::string(header) + std::string(5000, 'a'), "4096"},
    };
    for (const auto& b : bad) {
        std::istringstream in(b.text);
        const Outcome<LogicCapture> r = interop::ReadVcd(in);
        EXPECT_FALSE(r) << b.text.substr(0, 80);
        EXPECT_NE(r.error.find(b.error), std::string::npos) << r.error;
    }

    std::string many = "$timescale 1ns $end\n";
    for (size_t i = 0; i <= interop::kMaxVcdVariables; ++i)
        many += "$var wire 1 v" + std::to_string(i) + " x $end\n";
    std::istringstream in(many + "$enddefinitions $end\n");
    EXPECT_NE(interop::ReadVcd(in).error.find("more than"), std::string::npos);
}

}  // namespace
}  // namespace kovaro
