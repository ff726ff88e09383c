/*
 * Checks the bubble sort for floats, for SortData records and for items whose key comes from a
 * callback. The flag selects descending order when true, and equal keys stay in the order they had
 * before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/SortHelper.hpp"

using namespace game;

TEST(SortHelper, FloatsBothWays) {
    std::vector<float> v{3, 1, 2};
    SortHelper::BubbleSort(v, false);
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3}));
    SortHelper::BubbleSort(v, true);
    EXPECT_EQ(v, (std::vector<float>{3, 2, 1}));
}

TEST(SortHelper, EqualKeysKeepTheirOrder) {
    // The second number records the starting position. Descending puts the 2s first as 0,2 and
    // then the 1s as 1,3; the next sort starts from that arrangement, not from the original one.
    std::vector<SortData> d{{2, 0}, {1, 1}, {2, 2}, {1, 3}};
    SortHelper::BubbleSort(d, true);
    std::vector<int> order;
    for (auto& e : d) order.push_back(e.IndexBeforeSort);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    SortHelper::BubbleSort(d, false);
    order.clear();
    for (auto& e : d) order.push_back(e.IndexBeforeSort);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
}

TEST(SortHelper, CallbackKeyIsAskedTwicePerComparisonOnEveryPass) {
    struct Item {
        std::string name;
        int key;
    };
    std::vector<Item> items{{"a", 1}, {"b", 0}, {"c", 1}};
    int asked = 0;
    SortHelper::BubbleSort(
        items,
        [&](const Item& i) {
            ++asked;
            return i.key;
        },
        false);
    EXPECT_EQ(items[0].name, "b");
    EXPECT_EQ(items[1].name, "a");
    EXPECT_EQ(items[2].name, "c");
    EXPECT_EQ(asked, 2 * (2 + 1 + 0));  // n = 3: passes of 2, 1 and 0 comparisons, no early exit
}
