#include <gtest/gtest.h>

#include "sim/message_names.h"
#include "sim/scenario.h"

namespace kovaro::sim {
namespace {

TEST(Scenario, EveryBuiltinParses)
{
    ASSERT_EQ(BuiltinScenarioNames().size(), 8u);
    for (std::string_view name : BuiltinScenarioNames()) {
        const ScenarioParse p = ParseScenario(BuiltinScenarioText(name));
        ASSERT_TRUE(p.scenario) << name << " line " << p.errorLine << ": " << p.error;
        EXPECT_GT(p.scenario->transmissions.size(), 10u) << name;
        EXPECT_GT(p.scenario->durationUs, p.scenario->transmissions.back().EndNs() / 1000) << name;
    }
    EXPECT_FALSE(BuiltinScenario("nonesuch"));
}

TEST(Scenario, SprHeadersFollowRolesAndMessageIds)
{
    const std::optional<Scenario> s = BuiltinScenario("spr");
    ASSERT_TRUE(s);
    struct Expect { uint8_t type; bool source; bool dfp; uint8_t id; uint8_t objects; };
    const Expect expected[] = {
        {1, true, true, 0, 5},   // Source_Capabilities
        {1, false, false, 0, 0}, // GoodCRC from the sink answers MessageID 0
        {2, false, false, 0, 1}, // Request
        {1, true, true, 0, 0},
        {3, true, true, 1, 0},   // Accept
        {1, false, false, 1, 0},
        {6, true, true, 2, 0},   // PS_RDY
        {1, false, false, 2, 0},
        {2, false, false, 1, 1}, // the second Request
        {1, true, true, 1, 0},
    };
    ASSERT_GE(s->transmissions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PdHeader& h = s->transmissions[i].message.header;
        const Expect& e = expected[i];
        EXPECT_EQ(h.messageType, e.type) << i;
        EXPECT_EQ(h.powerRoleOrCablePlug, e.source) << i;
        EXPECT_EQ(h.dataRoleDfp, e.dfp) << i;
        EXPECT_EQ(h.messageId, e.id) << i;
        EXPECT_EQ(h.numDataObjects, e.objects) << i;
        EXPECT_EQ(h.specRevision, kRev30) << i;
        EXPECT_EQ(s->transmissions[i].channel, 0);
    }
    // Times: 150 ms, then each GoodCRC 100 us after the message it answers.
    EXPECT_EQ(s->transmissions[0].startNs, 150000000u);
    EXPECT_EQ(s->transmissions[1].startNs, s->transmissions[0].EndNs() + 100000);
}

TEST(Scenario, CablePlugAndResetsAndChunks)
{
    const ScenarioParse p = ParseScenario(R"(
0ms attach
1ms SOP' Discover_Nothing_Here
)");
    EXPECT_FALSE(p.scenario);
    EXPECT_EQ(p.errorLine, 3);

    const std::optional<Scenario> vdm = BuiltinScenario("vdm");
    ASSERT_TRUE(vdm);
    bool sawPlug = false;
    for (const Transmission& t : vdm->transmissions) {
        if (t.message.sop == Sop::kSopPrime && t.message.header.powerRoleOrCablePlug)
            sawPlug = true;
    }
    EXPECT_TRUE(sawPlug);

    const std::optional<Scenario> epr = BuiltinScenario("epr");
    ASSERT_TRUE(epr);
    std::vector<const Transmission*> chunks;
    for (const Transmission& t : epr->transmissions) {
        if (t.message.header.extended)
            chunks.push_back(&t);
    }
    ASSERT_EQ(chunks.size(), 3u);  // chunk 0, the request for chunk 1, chunk 1
    EXPECT_EQ(chunks[0]->message.header.numDataObjects, 7);
    EXPECT_EQ(chunks[0]->message.payload[0] | chunks[0]->message.payload[1] << 8, 0x8000 | 44);
    EXPECT_EQ(chunks[1]->message.payload[0] | chunks[1]->message.payload[1] << 8, 0x8000 | 1 << 11 | 1 << 10);
    EXPECT_EQ(chunks[2]->message.header.numDataObjects, 5);  // 2 + 18 bytes

    const std::optional<Scenario> reset = BuiltinScenario("reset");
    ASSERT_TRUE(reset);
    size_t hardResets = 0;
    for (size_t i = 0; i < reset->transmissions.size(); ++i) {
        const Transmission& t = reset->transmissions[i];
        if (t.message.sop != Sop::kHardReset)
            continue;
        ++hardResets;
        EXPECT_EQ(t.bits.size(), 84u);
        ASSERT_LT(i + 1, reset->transmissions.size());
        EXPECT_EQ(reset->transmissions[i + 1].message.header.messageId, 0);  // counters start again
    }
    EXPECT_EQ(hardResets, 1u);
    EXPECT_EQ(reset->transmissions.back().message.sop, Sop::kCableReset);
}

TEST(Scenario, FieldsAndImpairments)
{
    const ScenarioParse p = ParseScenario(R"(
rev 2.0
bitrate 280
10ms cc2
10ms SOP Request from=snk id=5 0x1304B12C
+200us SOP GoodCRC rev=3.0 rate=320 jitter=15ns duty=50ns seed=9
+1ms SOP Accept from=src flip=3,4 keep=120 cc=1
+1ms SOP PS_RDY from=src noeop glitch=2:60ns,7
+1ms SOP control:5 from=src retry
+1ms SOP extended:12 from=src data=0102030405
)");
    ASSERT_TRUE(p.scenario) << p.errorLine << ": " << p.error;
    const std::vector<Transmission>& t = p.scenario->transmissions;
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].channel, 1);
    EXPECT_EQ(t[0].message.header.messageId, 5);
    EXPECT_EQ(t[0].message.header.specRevision, kRev20);
    EXPECT_DOUBLE_EQ(t[0].bmc.bitRate, 280000.0);
    EXPECT_EQ(t[1].message.header.messageId, 5);
    EXPECT_EQ(t[1].message.header.specRevision, kRev30);
    EXPECT_TRUE(t[1].message.header.powerRoleOrCablePlug);
    EXPECT_DOUBLE_EQ(t[1].bmc.bitRate, 320000.0);
    EXPECT_DOUBLE_EQ(t[1].bmc.jitterNs, 15.0);
    EXPECT_DOUBLE_EQ(t[1].bmc.dutyDistortionNs, 50.0);
    EXPECT_EQ(t[1].bmc.seed, 9u);
    EXPECT_EQ(t[2].channel, 0);
    EXPECT_EQ(t[2].bits.size(), 120u);
    EXPECT_EQ(t[3].bits.size(), 64u + 20 + 60);  // header and CRC, no EOP
    ASSERT_EQ(t[3].bmc.glitches.size(), 2u);
    EXPECT_DOUBLE_EQ(t[3].bmc.glitches[0].widthNs, 60.0);
    EXPECT_EQ(t[3].bmc.glitches[1].bitIndex, 7u);
    EXPECT_EQ(t[4].message.header.messageType, 5);
    EXPECT_EQ(t[4].message.header.messageId, t[3].message.header.messageId);
    EXPECT_TRUE(t[5].message.header.extended);
    EXPECT_EQ(t[5].message.header.numDataObjects, 2);
}

struct Case {
    std::string_view text;
    int line;
};

template <size_t N>
void ExpectErrorsOnTheirLines(const Case (&cases)[N])
{
    for (const Case& c : cases) {
        const ScenarioParse p = ParseScenario(c.text);
        EXPECT_FALSE(p.scenario) << c.text;
        EXPECT_EQ(p.errorLine, c.line) << c.text;
        EXPECT_FALSE(p.error.empty()) << c.text;
    }
}

TEST(Scenario, ErrorsNameTheirLine)
{
    const Case cases[] = {
        {"10ms SOP Request from=snk", 1},                  // no data objects
        {"10ms SOP GoodCRC 0x1", 1},                       // control with an object
        {"\n10ms SOP Accept from=cable", 2},
        {"10ms SOP Accept id=8", 1},
        {"10ms SOP Accept from=plug", 1},                  // plugs only on SOP'/SOP''
        {"bitrate 400", 1},
        {"10ms SOP Accept\n10ms SOP Accept", 0},           // overlap: found at the end
        {"10ms wobble", 1},
        {"tomorrow SOP Accept", 1},
        {"10ms SOP Vendor_Defined from=src 1 2 3 4 5 6 7 8", 1},
        {"10ms SOP Status data=0102 chunk=1", 1},
        {"10ms", 1},
    };
    ExpectErrorsOnTheirLines(cases);
}

TEST(Scenario, TimesOutOfRangeAreRefusedOnTheirLine)
{
    const Case cases[] = {
        {"0ms attach\nnanms SOP GoodCRC", 2},
        {"infs attach", 1},
        {"1e308ms attach", 1},
        {"0ms attach\n+1e400us attach", 2},
        {"1000001s attach", 1},
        {"999999s attach\n+2s attach", 2},  // the sum passes the limit
        {"duration nans", 1},
        {"repeat infms", 1},
        {"jitter 1e300ns", 1},
        {"10ms vbus 5000 nanms", 1},
        {"10ms SOP Accept jitter=infns", 1},
        {"bitrate nan", 1},
    };
    ExpectErrorsOnTheirLines(cases);
    EXPECT_TRUE(ParseScenario("1000000s attach").scenario);
}

TEST(Scenario, RepeatedBodyFitsItsPeriod)
{
    const std::optional<Scenario> s = BuiltinScenario("long");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->repeatPeriodUs, 800000u);
    EXPECT_EQ(s->durationUs, 60000000u);
    EXPECT_GT(s->repeatFromUs, 150000u);
    size_t body = 0;
    uint8_t firstId = 0xFF, sinkRequests = 0;
    for (const Transmission& t : s->transmissions) {
        if (t.startNs < s->repeatFromUs * 1000)
            continue;
        ++body;
        EXPECT_LT(t.EndNs(), (s->repeatFromUs + s->repeatPeriodUs) * 1000);
        if (t.message.header.messageType == 2 && !t.message.header.extended &&
            t.message.header.numDataObjects == 1) {
            if (firstId == 0xFF)
                firstId = t.message.header.messageId;
            ++sinkRequests;
        }
    }
    EXPECT_EQ(body, 48u);
    EXPECT_EQ(sinkRequests, 8);
    const ScenarioParse tooLong = ParseScenario("repeat 1ms\n+0ms SOP Accept\n+2ms SOP Accept");
    EXPECT_FALSE(tooLong.scenario);
}

TEST(MessageNames, ClassesAndCodes)
{
    struct Case { std::string_view name; MessageClass cls; uint8_t code; };
    const Case cases[] = {
        {"GoodCRC", MessageClass::kControl, 1},   {"Get_Revision", MessageClass::kControl, 24},
        {"Source_Capabilities", MessageClass::kData, 1}, {"Vendor_Defined", MessageClass::kData, 15},
        {"EPR_Source_Capabilities", MessageClass::kExtended, 17},
        {"Vendor_Defined_Extended", MessageClass::kExtended, 30},
    };
    for (const Case& c : cases) {
        const std::optional<MessageKind> k = FindMessageKind(c.name);
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(k->cls, c.cls);
        EXPECT_EQ(k->code, c.code);
    }
    EXPECT_FALSE(FindMessageKind("goodcrc"));
}

}  // namespace
}  // namespace kovaro::sim
