#include <gtest/gtest.h>

#include "capture/chunked_array.h"

namespace kovaro {
namespace {

TEST(ChunkedArray, AppendsWithoutMovingAndDropsTheOldest)
{
    ChunkedArray<int, 4> a;
    std::vector<int*> addresses;
    for (int i = 0; i < 11; ++i) {
        a.emplace_back() = i;
        addresses.push_back(&a[size_t(i)]);
    }
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(&a[size_t(i)], addresses[size_t(i)]);  // appending moved nothing

    a.erase_front(5);  // frees the first chunk, keeps the partly used second one
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a.front(), 5);
    EXPECT_EQ(&a[0], addresses[5]);
    EXPECT_EQ(a.back(), 10);
    a.emplace_back() = 11;
    EXPECT_EQ(a[6], 11);

    const auto isAfter = [](int v, int element) { return v < element; };
    EXPECT_EQ(a.UpperBound(4, isAfter), 0u);
    EXPECT_EQ(a.UpperBound(7, isAfter), 3u);
    EXPECT_EQ(a.UpperBound(99, isAfter), 7u);

    a.erase_front(100);
    EXPECT_TRUE(a.empty());
    a.emplace_back() = 1;
    EXPECT_EQ(a.front(), 1);
}

}  // namespace
}  // namespace kovaro
