/*
 * Checks list and array helpers on small literal vectors, comparing whole results so that order
 * and length count as much as the values. The bounds tests run tables of cases through the
 * index-based calls and expect an empty list or 0 for input out of range. In the copy and append
 * test, one destination vector grows from step to step, so its later expectations depend on the
 * earlier calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/util/ArrayHelper.hpp"
#include "game/util/ListHelper.hpp"
#include "game/util/TwoInt.hpp"

using namespace game;

TEST(ListHelper, ToStringJoinsWithCommas) {
    EXPECT_EQ(ListHelper::ToString(std::vector<int>{1, 2, 3}), "1,2,3");
    EXPECT_EQ(ListHelper::ToString(std::vector<std::string>{"a", "b"}), "a,b");
    EXPECT_EQ(ListHelper::ToString(std::vector<int>{}), "");
}

TEST(ListHelper, SubListsNeedStartBelowEndBelowCount) {
    const std::vector<int> l{0, 1, 2, 3, 4, 5};
    struct Case {
        int start, end;
        std::vector<int> sub, without;
    };
    // GetSubList includes both ends, while SubListFromIndexToIndex removes what lies strictly
    // between them. For 1..3 the first gives 1,2,3 and the second drops just the 2. Bounds that
    // break the rule give an empty list from both, not the unchanged list.
    const Case cases[] = {
        {1, 3, {1, 2, 3}, {0, 1, 3, 4, 5}},
        {0, 5, {0, 1, 2, 3, 4, 5}, {0, 5}},
        {2, 2, {}, {}},  // equal indices
        {3, 1, {}, {}},
        {-1, 2, {}, {}},
        {1, 6, {}, {}},  // end past the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        EXPECT_EQ(ListHelper::GetSubList(l, c.start, c.end), c.sub);
        EXPECT_EQ(ListHelper::SubListFromIndexToIndex(l, c.start, c.end), c.without);
    }
}

TEST(ListHelper, GetRateIndexRoundsHalvesToEvenAndStaysBelowCount) {
    struct Case {
        int count;
        float rate;
        int expected;
    };
    // 10 x 0.95 is 9.5, which rounds to 10; that is not below the count, so the result is 0. 8.5
    // and 2.5 go to the even neighbours 8 and 2.
    const Case cases[] = {{10, 0.95f, 0}, {10, 0.85f, 8}, {10, 0.5f, 5},
                          {10, 0.25f, 2}, {0, 0.5f, 0},   {4, 0.3f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ListHelper::GetRateIndex(c.count, c.rate), c.expected) << c.count << " x " << c.rate;
}

TEST(ListHelper, CopyAndAppendForms) {
    std::vector<int> l{1, 2};
    ListHelper::CopyToList(l, std::span<const int>());
    EXPECT_EQ(l, (std::vector<int>{1, 2}));  // an empty array keeps the old content
    const std::vector<int> src{7, 8, 9};
    ListHelper::CopyToList(l, std::span<const int>(src));
    EXPECT_EQ(l, src);

    std::vector<int> dest;
    ListHelper::Push(dest, src, 1, 2);
    EXPECT_EQ(dest, (std::vector<int>{8, 9}));
    ListHelper::Push(dest, src, 2, 5);  // reaches past the source: only what exists
    EXPECT_EQ(dest, (std::vector<int>{8, 9, 9}));

    std::map<int, int> m{{2, 20}, {1, 10}};
    // A map is walked in key order, so 10 (key 1) comes before 20 (key 2) although it was written
    // second.
    ListHelper::AddAll(dest, m);
    EXPECT_EQ(dest, (std::vector<int>{8, 9, 9, 10, 20}));
    EXPECT_EQ(ListHelper::Concat(src, std::vector<int>{1}), (std::vector<int>{7, 8, 9, 1}));

    std::optional<std::vector<int>> owned = std::vector<int>{1};
    // The optional itself must end up without a value; an emptied vector still held inside it
    // would fail.
    ListHelper::ClearAndNull(owned);
    EXPECT_FALSE(owned.has_value());

    std::vector<int> t{1, 2};
    EXPECT_EQ(ListHelper::ListTest(t), (std::vector<int>{2, 3}));
}

// Counts how often a value went through Clone: a plain copy keeps copies as it is, while Clone
// returns it one higher.
struct Counted {
    int v = 0;
    int copies = 0;
    Counted Clone() const { return {v, copies + 1}; }
};

TEST(ListHelper, CloneUsesTheElementsOwnCopy) {
    auto c = ListHelper::Clone(std::vector<Counted>{{1, 0}, {2, 0}});
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].v, 2);
    EXPECT_EQ(c[1].copies, 1);
}

TEST(ArrayHelper, FillCloneConcatCreate) {
    EXPECT_EQ(ArrayHelper::Fill(std::vector<int>{1}, 5, 2), (std::vector<int>{1, 5, 5}));
    std::vector<int> dest(4, 0);
    // Writes 7 and 8 into dest from index 1 and leaves its size alone, unlike the form above,
    // which returns a longer vector.
    ArrayHelper::Fill(std::vector<int>{7, 8}, dest, 1, 2);
    EXPECT_EQ(dest, (std::vector<int>{0, 7, 8, 0}));
    // Index 3 is the last slot and takes the 7; the 8 would belong at index 4.
    ArrayHelper::Fill(std::vector<int>{7, 8}, dest, 3, 2);  // past the end: skipped, not written
    EXPECT_EQ(dest, (std::vector<int>{0, 7, 8, 7}));

    std::vector<std::vector<int>> grid{{1, 2}, {3}};
    auto copy = ArrayHelper::Clone(grid);
    copy[0][0] = 9;
    EXPECT_EQ(grid[0][0], 1);  // new rows
    EXPECT_EQ(ArrayHelper::Concat(std::vector<int>{1}, std::vector<int>{2}), (std::vector<int>{1, 2}));
    EXPECT_EQ(ArrayHelper::CreateArray<TwoInt>(2), (std::vector<TwoInt>{{}, {}}));
}
