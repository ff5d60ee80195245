#include <gtest/gtest.h>

#include <random>

#include "graph/sample_envelope.h"
#include "tests/graph/sample_store.h"

namespace kovaro::testing {
namespace {

class SampleEnvelopeTest : public SampleStoreTest {};

TEST_F(SampleEnvelopeTest, QueriesMatchTheSamples)
{
    std::mt19937 random(3);
    std::vector<TestSample> samples;
    for (uint32_t i = 0; i < 9000; ++i)
        samples.push_back({i, uint16_t(random() % 20000), int16_t(int(random() % 6000) - 3000),
                           uint16_t(random() % 3000), uint16_t(random() % 3000)});
    Load(samples);
    SampleEnvelope envelope;
    envelope.Sync(store_);
    EXPECT_GE(envelope.LevelCount(), 3u);
    for (int round = 0; round < 300; ++round) {
        size_t a = random() % samples.size(), b = random() % samples.size();
        if (round % 3 == 0)
            b = std::min(samples.size(), a + random() % 40);
        if (a > b)
            std::swap(a, b);
        CurveExtremes expected;
        for (size_t i = a; i < b; ++i)
            expected.Add(*store_.SampleAt(i));
        const CurveExtremes got = envelope.Query(store_, a, b);
        ASSERT_EQ(got.low, expected.low) << a << ".." << b;
        ASSERT_EQ(got.high, expected.high) << a << ".." << b;
    }
    EXPECT_LT(envelope.MemoryBytes(), store_.SampleCount() * sizeof(CVbusInfo) * 15 / 100);
}

}  // namespace
}  // namespace kovaro::testing
