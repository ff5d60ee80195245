#include <gtest/gtest.h>

#include "sim/supply_model.h"

namespace kovaro::sim {
namespace {

SupplyEvent Ev(uint64_t atUs, SupplyEvent::Kind kind, int32_t value, uint32_t rampUs = 0, int line = 0)
{
    SupplyEvent e;
    e.atUs = atUs;
    e.kind = kind;
    e.value = value;
    e.rampUs = rampUs;
    e.line = line;
    return e;
}

TEST(SupplyModel, VbusCcAndCurrentsFollowTheEvents)
{
    SupplyModel m;
    // Added out of order on purpose: the model keeps them sorted.
    m.Add(Ev(10000, SupplyEvent::kVbus, 9000, 10000));
    m.Add(Ev(1000, SupplyEvent::kAttach, 0));
    m.Add(Ev(1000, SupplyEvent::kLoad, 100));
    m.Add(Ev(20000, SupplyEvent::kLoad, 3000));
    m.Add(Ev(30000, SupplyEvent::kVconn, 1));
    m.Add(Ev(40000, SupplyEvent::kActiveLine, 1));
    m.Add(Ev(50000, SupplyEvent::kRp, int32_t(RpLevel::k1A5)));
    m.Add(Ev(60000, SupplyEvent::kTermination, kTermRd, 0, 0));
    m.Add(Ev(70000, SupplyEvent::kDetach, 0));
    struct Case { uint64_t us; uint16_t vbus; int16_t vbusRaw; uint16_t cc1, cc2; int16_t cc1Raw, cc2Raw; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {1000, 5000, 106, 1680, 0, 0, 0},        // 100 mA is raw 106
        {15000, 7000, 106, 1680, 0, 0, 0},       // half way up the ramp
        {20000, 9000, 3196, 1680, 0, 0, 0},
        {30000, 9000, 3196, 1680, 5000, 0, 31},  // VCONN on the other line, 30 mA
        {40000, 9000, 3196, 5000, 1680, 31, 0},
        {50000, 9000, 3196, 5000, 930, 31, 0},
        {60000, 9000, 3196, 0, 930, 31, 0},      // the analyzer's Rd on CC1 meets no Rp there
        {70000, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SampleRecord r = m.Sample(c.us);
        EXPECT_EQ(r.vbusMv, c.vbus) << c.us;
        EXPECT_EQ(r.vbusRaw, c.vbusRaw) << c.us;
        EXPECT_EQ(r.cc1Mv, c.cc1) << c.us;
        EXPECT_EQ(r.cc2Mv, c.cc2) << c.us;
        EXPECT_EQ(r.cc1Raw, c.cc1Raw) << c.us;
        EXPECT_EQ(r.cc2Raw, c.cc2Raw) << c.us;
    }
}

TEST(SupplyModel, RawCurrentIsTheInverseOfTheHostScaling)
{
    struct Case { int ma; int16_t raw; };
    const Case cases[] = {{0, 0}, {1500, 1598}, {3000, 3196}, {-1500, -1598}, {5000, 5326}, {100000, 32767}};
    for (const Case& c : cases) {
        EXPECT_EQ(RawFromMilliamps(c.ma), c.raw) << c.ma;
        if (c.raw != 32767) {
            EXPECT_NEAR(c.raw * 1500 / 1598, c.ma, 1) << c.ma;
        }
    }
    EXPECT_GE(VrdMillivolts(RpLevel::kDefault), 250);
    EXPECT_LE(VrdMillivolts(RpLevel::kDefault), 610);
    EXPECT_GE(VrdMillivolts(RpLevel::k1A5), 700);
    EXPECT_LE(VrdMillivolts(RpLevel::k1A5), 1160);
    EXPECT_GE(VrdMillivolts(RpLevel::k3A0), 1310);
    EXPECT_LE(VrdMillivolts(RpLevel::k3A0), 2040);
}

}  // namespace
}  // namespace kovaro::sim
