// The exchange sort of text pointers: byte order, the exact exchanges, short lists.
#include "Resource/sort_strings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> sorted(std::vector<const char*> list) {
    sort_strings(static_cast<int>(list.size()), list.data());
    return std::vector<std::string>(list.begin(), list.end());
}

TEST(SortStrings, AscendingInByteOrder) {
    const struct {
        std::vector<const char*> list;
        std::vector<std::string> expected;
    } cases[] = {
        {{"pear", "apple", "fig"}, {"apple", "fig", "pear"}},
        {{"b", "a"}, {"a", "b"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{"a", "B", "_", "1"}, {"1", "B", "_", "a"}},
        {{"abc", "ab", "", "a"}, {"", "a", "ab", "abc"}},
        {{"\xe9t\xe9", "z"}, {"z", "\xe9t\xe9"}},
        {{"sd1__Ci", "sd1__Cf", "sd1__Cs", "sd1__Cf"}, {"sd1__Cf", "sd1__Cf", "sd1__Ci", "sd1__Cs"}},
    };
    for (const auto& c : cases) EXPECT_EQ(sorted(c.list), c.expected);
}

TEST(SortStrings, ExchangesOnlyWithGreaterTexts) {
    // Equal texts are not exchanged with each other, but the exchange of the
    // first with the smaller last one moves it behind its equal.
    const char b1[] = "b", b2[] = "b", a[] = "a";
    const char* list[] = {b1, b2, a};
    sort_strings(3, list);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b2);
    EXPECT_EQ(list[2], b1);

    const char* same[] = {b1, b2};
    sort_strings(2, same);
    EXPECT_EQ(same[0], b1);
    EXPECT_EQ(same[1], b2);
}

TEST(SortStrings, NoneOrOneChangesNothing) {
    const char* one[] = {"only"};
    sort_strings(1, one);
    EXPECT_STREQ(one[0], "only");
    sort_strings(0, nullptr);
    const char* two[] = {"z", "a"};
    sort_strings(0, two);
    sort_strings(1, two);
    EXPECT_STREQ(two[0], "z");
    EXPECT_STREQ(two[1], "a");
}

}  // namespace
