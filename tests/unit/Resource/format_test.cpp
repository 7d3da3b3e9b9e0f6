// Display names, prefix kinds and extension splits against exact texts, overlong names included.
#include "Resource/format.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks three helpers for names: remove_prefix strips markers such as "i_node_" for display,
// get_prefix tells which kind of marker a name has, and split_name cuts a name at its extension.
// Each has a table of names and exact results, with edge cases such as empty names. Further tests
// cover long input, the buffer remove_prefix reuses and the size limit of split_name.
TEST(RemovePrefix, Table) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"i_node_Vout", "Vout"},      {"i_node_A d_node_B", "A B"}, {"d_var_A1", "A1"},
        {"_node_X", "X"},             {"_var_Y", "Y"},              {"plain", "plain"},
        {"", ""},                     {"  i_node_Vout  ", "Vout"},  {"i_node_x_var_y", "y"},
        {"a_var_b_var_c", "c"},       {"sd1__Ci", "sd1__Ci"},       {"i_node__void3", "_void3"},
        {"x\ti_node_a\n", "x a"},
    };
    // Each word is cut after its last marker, so "i_node_x_var_y" gives "y". Tabs and line ends
    // separate words too, and the words are joined by one blank: "x\ti_node_a\n" gives "x a".
    for (const auto& c : cases) EXPECT_STREQ(remove_prefix(c.name), c.expected) << "[" << c.name << "]";
}

TEST(RemovePrefix, OnlyTheFirst511CharactersOfALongNameAreRead) {
    const std::string plain(2000, 'a');
    EXPECT_EQ(std::string(remove_prefix(plain.c_str())), std::string(511, 'a'));
    // The cut to 511 comes before the prefix is removed: 511 less the 7 characters of "i_node_"
    // leaves 504.
    const std::string prefixed = "i_node_" + std::string(1000, 'x');
    EXPECT_EQ(std::string(remove_prefix(prefixed.c_str())), std::string(504, 'x'));
}

// Both calls return the same address, so an earlier result must be copied to outlive the next
// call.
TEST(RemovePrefix, NextCallOverwritesTheBuffer) {
    char* first = remove_prefix("i_node_A");
    EXPECT_EQ(remove_prefix("i_node_B"), first);
    EXPECT_STREQ(first, "B");
}

// The marker counts only from the second character on and with text after it: "_node_xy",
// "xx_node_y" and "i_node_" all give an empty kind.
TEST(GetPrefix, Table) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {{"i_node_V", "node"}, {"i_node_", ""},   {"i_var_x", "var"}, {"i_var_", ""},
                 {"d_var_A1", "var"},  {"node", ""},      {"_node_xy", ""},   {"xx_node_y", ""},
                 {"", ""},             {"i_nodeV", ""},   {"i_node_var_", "node"}};
    for (const auto& c : cases) EXPECT_STREQ(get_prefix(c.name), c.expected) << "[" << c.name << "]";
}

// The last dot splits, unless it is the first character: ".profile" stays whole, ".." gives ".". A
// slash has no special meaning, so "dir.d/file" splits inside the path.
TEST(SplitName, Table) {
    const struct {
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {{".profile", ".profile", ""}, {"data.out", "data", "out"}, {"a.b.c", "a.b", "c"},
                 {"x", "x", ""},               {"name.", "name", ""},       {"noext", "noext", ""},
                 {".", ".", ""},               {"a.", "a", ""},             {"", "", ""},
                 {"..", ".", ""},              {"dir.d/file", "dir", "d/file"}};
    for (const auto& c : cases) {
        // The old content shows that a name without extension still empties the buffer.
        char name[32], extension[32] = "stale";
        // split_name shortens the name in place, so it needs a writable copy.
        std::strcpy(name, c.name);
        EXPECT_EQ(split_name(name, extension, sizeof extension), name);
        EXPECT_STREQ(name, c.base) << "[" << c.name << "]";
        EXPECT_STREQ(extension, c.extension) << "[" << c.name << "]";
    }
}

// Size 4 leaves three characters and the terminator; the byte after them must stay untouched.
TEST(SplitName, LongExtensionIsCutToItsBuffer) {
    char name[] = "f.abcdefgh";
    char extension[8] = {'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'};
    split_name(name, extension, 4);
    EXPECT_STREQ(name, "f");
    EXPECT_STREQ(extension, "abc");
    EXPECT_EQ(extension[4], 'z');

    char other[] = "g.txt";
    char untouched[1] = {'z'};
    // Size 0 leaves no room even for a terminator, so nothing is stored, yet the name is still
    // cut.
    split_name(other, untouched, 0);
    EXPECT_STREQ(other, "g");
    EXPECT_EQ(untouched[0], 'z');
}

}  // namespace
