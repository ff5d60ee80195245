#include <gtest/gtest.h>

#include <cmath>

#include "sim/bmc.h"
#include "sim/pd_encoder.h"

namespace kovaro::sim {
namespace {

// Recovers bits from edges laid on the nominal grid: a transition at every
// bit boundary, and one in the middle for a 1.
std::vector<uint8_t> ReadBits(const std::vector<double>& edges, double startNs, double ui, size_t count)
{
    std::vector<uint8_t> bits;
    size_t e = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t0 = startNs + double(i) * ui;
        EXPECT_LT(e, edges.size());
        EXPECT_NEAR(edges[e], t0, ui * 0.1) << "bit " << i << " lacks its leading transition";
        ++e;
        const bool middle = e < edges.size() && edges[e] < t0 + ui * 0.75;
        if (middle) {
            EXPECT_NEAR(edges[e], t0 + ui * 0.5, ui * 0.1);
            ++e;
        }
        bits.push_back(middle ? 1 : 0);
    }
    return bits;
}

TEST(Bmc, EveryBitStartsWithATransitionAndOnesHaveAMiddleOne)
{
    const std::vector<uint8_t> bits = EncodeTransmission(
        DataMessage(Sop::kSop, PdHeader{1, true, kRev30, true, 0, 0, false},
                    std::vector<uint32_t>{0x0001912C}));
    for (double rate : {kMinBitRate, kNominalBitRate, kMaxBitRate}) {
        BmcOptions o;
        o.bitRate = rate;
        const double ui = UnitIntervalNs(rate);
        const std::vector<double> edges = BmcEdges(bits, 1000.0, o);
        EXPECT_EQ(ReadBits(edges, 1000.0, ui, bits.size()), bits);
        size_t ones = 0;
        for (uint8_t b : bits)
            ones += b;
        // The closing edge ends the last bit; the line is left low.
        const size_t closing = bits.size() + ones;
        EXPECT_DOUBLE_EQ(edges[closing], 1000.0 + double(bits.size()) * ui);
        EXPECT_EQ(edges.size() % 2, 0u);
        EXPECT_EQ(edges.size(), closing + 1 + (closing % 2 == 0 ? 1 : 0));
    }
}

TEST(Bmc, TrailingEdgeReturnsALineLeftHighToLow)
{
    struct Case { std::vector<uint8_t> bits; size_t edges; };
    const Case cases[] = {
        {{0}, 2},        // edge, closing edge: low again
        {{1}, 4},        // edge, middle, closing (high), back low
        {{0, 0}, 4},
        {{1, 0}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BmcEdges(c.bits, 0.0, BmcOptions{}).size(), c.edges);
}

TEST(Bmc, DutyDistortionStretchesHighPulses)
{
    const std::vector<uint8_t> bits(40, 0);
    BmcOptions o;
    o.dutyDistortionNs = 200.0;
    const std::vector<double> e = BmcEdges(bits, 0.0, o);
    const double ui = UnitIntervalNs(kNominalBitRate);
    for (size_t k = 0; k + 2 < e.size(); k += 2) {
        EXPECT_NEAR(e[k + 1] - e[k], ui + 200.0, 1e-6);  // high
        EXPECT_NEAR(e[k + 2] - e[k + 1], ui - 200.0, 1e-6);  // low
    }
}

TEST(Bmc, JitterIsBoundedAndRepeatableForASeed)
{
    const std::vector<uint8_t> bits(200, 1);
    const std::vector<double> clean = BmcEdges(bits, 0.0, BmcOptions{});
    BmcOptions o;
    o.jitterNs = 30.0;
    o.seed = 7;
    const std::vector<double> a = BmcEdges(bits, 0.0, o);
    const std::vector<double> b = BmcEdges(bits, 0.0, o);
    o.seed = 8;
    const std::vector<double> c = BmcEdges(bits, 0.0, o);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    ASSERT_EQ(a.size(), clean.size());
    double largest = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        largest = std::max(largest, std::fabs(a[k] - clean[k]));
    EXPECT_LE(largest, 30.0);
    EXPECT_GT(largest, 15.0);
}

TEST(Bmc, GlitchAddsAShortPulsePair)
{
    const std::vector<uint8_t> bits(10, 0);
    BmcOptions o;
    o.glitches = {{4, 80.0}};
    const std::vector<double> e = BmcEdges(bits, 0.0, o);
    const std::vector<double> clean = BmcEdges(bits, 0.0, BmcOptions{});
    ASSERT_EQ(e.size(), clean.size() + 2);
    const double ui = UnitIntervalNs(kNominalBitRate);
    EXPECT_DOUBLE_EQ(e[5], 4 * ui + ui * 0.25);
    EXPECT_DOUBLE_EQ(e[6] - e[5], 80.0);
}

TEST(BitErrors, FlipTruncateAndDropEop)
{
    const std::vector<uint8_t> clean = EncodeTransmission(
        ControlMessage(Sop::kSop, PdHeader{1, false, kRev20, false, 0, 0, false}));
    struct Case { size_t flip; size_t keep; bool dropEop; size_t size; size_t changed; };
    constexpr size_t kNone = SIZE_MAX;
    const Case cases[] = {
        {3, 0, false, clean.size(), kPayloadBitOffset + 3},
        {kNone, 100, false, 100, kNone},
        {kNone, 0, true, clean.size() - 5, kNone},
    };
    for (const Case& c : cases) {
        BitErrors errors;
        if (c.flip != kNone)
            errors.flipPayloadBits.push_back(c.flip);
        errors.keepBits = c.keep;
        errors.dropEop = c.dropEop;
        std::vector<uint8_t> bits = clean;
        ApplyBitErrors(bits, errors, true);
        ASSERT_EQ(bits.size(), c.size);
        for (size_t i = 0; i < bits.size(); ++i)
            EXPECT_EQ(bits[i] != clean[i], i == c.changed) << i;
    }
}

}  // namespace
}  // namespace kovaro::sim
