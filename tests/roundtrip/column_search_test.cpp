// The prepared column search against the plain one (every column's full text,
// upper-cased, searched in turn): the same column for every packet of every
// built-in scenario and for every ordered set and header a packet can carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "pd/column_search.h"
#include "pd/column_text.h"
#include "sim/scenario.h"
#include "tests/simulated_capture.h"

namespace kovaro {
namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

int PlainSearch(CCCPacket& packet, const std::string& text, bool reverseCurrent, int64_t idleTimeUs)
{
    const std::string wanted = Upper(text);
    for (int column = 0; column < kColumnCount; ++column)
        if (Upper(ColumnText(packet, column, reverseCurrent, idleTimeUs)).find(wanted) != std::string::npos)
            return column;
    return -1;
}

struct ScenarioPackets {
    CCaptureStore store;
    std::vector<int64_t> idle;
};

void Load(std::string_view name, ScenarioPackets& loaded)
{
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("kovaro-column-search-" + std::to_string(::getpid()) + "-" + std::string(name) + ".kvr"))
            .string();
    const std::optional<sim::Scenario> scenario = sim::BuiltinScenario(name);
    ASSERT_TRUE(scenario);
    ASSERT_TRUE(test::WriteSimulatedCapture(path, *scenario));
    ASSERT_TRUE(loaded.store.Load(path));
    std::filesystem::remove(path);
    IdleTimeClock clock;
    for (size_t i = 0; i < loaded.store.PacketCount(); ++i)
        loaded.idle.push_back(clock.Next(*loaded.store.PacketAt(i)));
}

// Digits alone, as the number columns, the times and the dumps show them:
// the longest runs, their ends and the last bits before the bit count.
void AddDigitNeedlesOf(const std::string& text, std::set<std::string>& needles)
{
    for (size_t at = text.find_first_of("0123456789"); at != std::string::npos;
         at = text.find_first_of("0123456789", at)) {
        const size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
        const std::string run = text.substr(at, end - at);
        needles.insert(run.substr(0, 6));
        needles.insert(run);
        needles.insert(run.substr(run.size() > 3 ? run.size() - 3 : 0));
        // Digits with what follows them: "1 (", "0ms", "2.", "5h("
        needles.insert(text.substr(end > 2 ? end - 2 : 0, 4));
        at = end;
    }
}

// Texts that occur and texts that almost do: every character a column
// shows, pieces of the texts, whole texts, and a few that match nothing.
void AddNeedlesOf(CCCPacket& p, int64_t idleTimeUs, std::set<std::string>& needles)
{
    for (int column = 0; column < kColumnCount; ++column) {
        const std::string text = ColumnText(p, column, false, idleTimeUs);
        for (char c : text)
            needles.insert(std::string(1, c));
        if (text.size() > 4) {
            needles.insert(text.substr(text.size() / 3, 4));
            needles.insert(text.substr(text.size() - 3));
        }
        if (!text.empty() && text.size() < 40)
            needles.insert(text);
        AddDigitNeedlesOf(text, needles);
    }
}

std::set<std::string> NeedlesOf(ScenarioPackets& s)
{
    std::set<std::string> needles = {"no such text", "98765432", "sop''", "(bad)", "unknown(", "-0.0", "nan", "zz",
                                     "9", "98", "987", "0123", "20", "00", "01", "10", "0101", "110", "12345678901",
                                     "2147483648", "1 (", "1(", "0s", "0 (", "bits)", "0b", "1.0", "0.000", ".00",
                                     "-1", "0h", "00us", "1-", "1]", "[sync-1]0", "]0", "bad", "ad", "dead",
                                     "0a", "a0", "5", "0", "1234", "99999", "3600", "12345678", "00000000"};
    for (size_t i = 0; i < s.store.PacketCount(); ++i)
        AddNeedlesOf(*s.store.PacketAt(i), s.idle[i], needles);
    return needles;
}

TEST(ColumnSearch, FindsWhatThePlainSearchFindsInEveryScenario)
{
    for (std::string_view name : sim::BuiltinScenarioNames()) {
        if (name == "long")
            continue;  // a minute of one negotiation, repeated: nothing the others lack
        ScenarioPackets s;
        ASSERT_NO_FATAL_FAILURE(Load(name, s));
        const std::set<std::string> needles = NeedlesOf(s);
        for (const std::string& needle : needles) {
            const ColumnSearch search(needle);
            for (bool reversed : {false, true}) {
                for (size_t i = 0; i < s.store.PacketCount(); ++i) {
                    CCCPacket& p = *s.store.PacketAt(i);
                    ASSERT_EQ(search.FirstColumn(p, reversed, s.idle[i]), PlainSearch(p, needle, reversed, s.idle[i]))
                        << name << " packet " << i << " text '" << needle << "' reversed " << reversed;
                }
            }
        }
    }
}

// The names, kinds and roles come from the ordered set and the header alone:
// every such text, searched for in every packet of every ordered set and
// header, is found exactly where the plain search finds it.
TEST(ColumnSearch, EveryOrderedSetAndHeader)
{
    std::vector<CCCPacket> packets;
    for (uint32_t orderedSet : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 254u, 255u}) {
        // The message ID bits (9-11) name no text; all others are run through.
        for (uint32_t header = 0; header < 0x10000; ++header) {
            if (header & 0x0E00)
                continue;
            CCCPacket p;
            p.orderedSet = orderedSet;
            p.msgBytes[0] = uint8_t(header);
            p.msgBytes[1] = uint8_t(header >> 8);
            p.msgByteCount = 2;
            p.preambleFound = p.bytesValid = p.crcGood = true;
            packets.push_back(p);
        }
    }
    std::map<std::string, ColumnSearch> searches;
    for (CCCPacket& p : packets) {
        for (int column : {kColOrderedSet, kColPowerRole, kColDataRole, kColCablePlug, kColMessageType, kColRevision}) {
            const std::string text = ColumnText(p, column, false);
            if (text.empty())
                continue;
            const ColumnSearch& search = searches.try_emplace(text, text).first->second;
            ASSERT_EQ(search.FirstColumn(p, false, 0), PlainSearch(p, text, false, 0))
                << "ordered set " << p.orderedSet << " header " << (p.msgBytes[1] << 8 | p.msgBytes[0]) << " '"
                << text << "'";
        }
    }
    EXPECT_GT(searches.size(), 80u);  // every message name, kind, role and revision
}

// Damaged and unusual values print texts no scenario shows: a unit interval
// that is no number, channels and counts out of range, negative readings.
TEST(ColumnSearch, OddValues)
{
    ScenarioPackets s;
    ASSERT_NO_FATAL_FAILURE(Load("noisy", s));
    using Change = void (*)(CCCPacket&);
    const Change changes[] = {
        [](CCCPacket& p) { p.avgUiUs = std::numeric_limits<float>::quiet_NaN(); },
        [](CCCPacket& p) { p.avgUiUs = -std::numeric_limits<float>::infinity(); },
        [](CCCPacket& p) { p.avgUiUs = 1e30f; },
        [](CCCPacket& p) { p.channel = -7; },
        [](CCCPacket& p) { p.channel = 11; },
        [](CCCPacket& p) { p.index = std::numeric_limits<int32_t>::min(); },
        [](CCCPacket& p) {
            p.hasVbusInfo = true;
            p.vbusMa = -32768;
            p.cc1Ma = -1;
            p.vbusMv = 65535;
        },
        [](CCCPacket& p) { p.bitCount = -3; },
        [](CCCPacket& p) { p.msgByteCount = 30000; },
        [](CCCPacket& p) { p.orderedSet = 254; },
        [](CCCPacket& p) { p.crcGood = false; },
        [](CCCPacket& p) {
            p.crcReceived = 0x98765432;
            p.crcGood = false;
        },
        [](CCCPacket& p) { p.crcReceived = 0xDEADBEEF; },
        [](CCCPacket& p) { p.avgUiUs = 98765432.0f; },
        [](CCCPacket& p) { p.avgUiUs = 9999.9996f; },
        [](CCCPacket& p) { p.index = 98765432; },
        [](CCCPacket& p) { p.bitCount = INT16_MAX; },
        // Hundreds of thousands of hours: the hours' digits are a long run.
        [](CCCPacket& p) { p.relTimeUs += 987654321ull * 3600000000ull; },
        [](CCCPacket& p) { p.edgeCount = -32768; },
    };
    std::map<std::string, ColumnSearch> searches;
    for (size_t i = 0; i < s.store.PacketCount(); ++i) {
        for (Change change : changes) {
            CCCPacket p = *s.store.PacketAt(i);
            change(p);
            std::set<std::string> needles;
            AddNeedlesOf(p, s.idle[i], needles);
            for (const std::string& needle : needles) {
                const ColumnSearch& search = searches.try_emplace(needle, needle).first->second;
                ASSERT_EQ(search.FirstColumn(p, false, s.idle[i]), PlainSearch(p, needle, false, s.idle[i]))
                    << "packet " << i << " text '" << needle << "'";
            }
        }
    }
}

TEST(ColumnSearch, CacheFollowsTheText)
{
    ColumnSearchCache cache;
    const ColumnSearch* first = &cache.For("accept");
    EXPECT_EQ(&cache.For("accept"), first);
    EXPECT_EQ(cache.For("reject").text(), "reject");
}

}  // namespace
}  // namespace kovaro
