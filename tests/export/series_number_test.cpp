#include <gtest/gtest.h>

#include "export/series_number.h"

namespace kovaro {
namespace {

struct SeriesCase {
    const char* name;
    std::optional<uint16_t> number;
};

class SeriesNumberTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesNumberTest, ReadsTheFourDigitsBeforeTheExtension)
{
    EXPECT_EQ(SeriesNumber(GetParam().name), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeriesNumberTest,
                         ::testing::Values(SeriesCase{"RAViveriv_0001.kvr", 0x0001},
                                           SeriesCase{"RAViveriv_9999.kvr", 0x9999},
                                           SeriesCase{"x_0012.KVR", 0x0012},
                                           SeriesCase{"_0100.kvr", 0x0100},
                                           SeriesCase{"0100.kvr", std::nullopt},
                                           SeriesCase{"notes.kvr", std::nullopt},
                                           SeriesCase{"RAViveriv-0001.kvr", std::nullopt},
                                           SeriesCase{"RAViveriv_00a1.kvr", std::nullopt},
                                           SeriesCase{"RAViveriv_0001.csv", std::nullopt},
                                           SeriesCase{"RAViveriv_001.kvr", std::nullopt},
                                           SeriesCase{"", std::nullopt}));

TEST(SeriesNumber, OrdersLikeTheDecimalNumberAndPrintsItsDigitsBack)
{
    EXPECT_LT(*SeriesNumber("a_0009.kvr"), *SeriesNumber("a_0010.kvr"));
    EXPECT_LT(*SeriesNumber("a_0099.kvr"), *SeriesNumber("a_0100.kvr"));
    EXPECT_EQ(SeriesDigits(*SeriesNumber("a_0907.kvr")), "0907");
    EXPECT_EQ(SeriesDigits(*SeriesNumber("a_9999.kvr")), "9999");
}

TEST(SeriesPrefix, IsThePathWithoutItsLastNineCharacters)
{
    EXPECT_EQ(SeriesPrefix("/rec/RAViveriv_0001.kvr"), "/rec/RAViveriv");
    EXPECT_EQ(SeriesPrefix("short"), "");
}

}  // namespace
}  // namespace kovaro
