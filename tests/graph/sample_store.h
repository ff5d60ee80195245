#pragma once
// Capture stores with the samples a test wants: a record file of sample
// blocks made by the record builder, loaded into a store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "tests/capture/record_builder.h"
#include "tests/capture/record_file_test_dir.h"

namespace kovaro::testing {

struct TestSample {
    uint32_t timeUs;
    uint16_t vbusMv;
    int16_t vbusRaw = 0;
    uint16_t cc1Mv = 0;
    uint16_t cc2Mv = 0;
};

class SampleStoreTest : public RecordFileTest {
protected:
    // Loads the samples into `store_`, replacing what it held.
    void Load(const std::vector<TestSample>& samples, const char* name = "samples.kvr")
    {
        test::RecordBuilder builder;
        for (const TestSample& s : samples)
            builder.Sample(s.timeUs, s.vbusMv, s.vbusRaw, s.cc1Mv, s.cc2Mv);
        const std::string path = (dir_ / name).string();
        builder.WriteTo(path);
        ASSERT_TRUE(store_.Load(path));
        ASSERT_EQ(store_.SampleCount(), samples.size());
    }

    CCaptureStore store_;
};

}  // namespace kovaro::testing
