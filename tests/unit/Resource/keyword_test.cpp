// The one-shot keyword lookup over a table of Tarsin's shape: consumption, "_another_", ranges and the 63-character match.
#include "Resource/keyword.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace {

const char* const functions[] = {"duser_drim", "itool_fft"};
const char* const keywords[] = {"V@Out", "V@B", "V@A"};
constexpr int F = 2, I = 4, K = 3;

int flat(int function, int instance, int keyword) { return keyword + K * instance + K * I * function; }

// A fresh table with Tarsin's options: duser_drim slots 1, 2, 3 take V@Out, V@B, V@A.
struct TarsinTable {
    std::vector<int> flags = std::vector<int>(F * I * K, 0);
    KeywordTable table{functions, F, I, keywords, K, nullptr};
    TarsinTable() {
        table.flags = flags.data();
        flags[flat(0, 1, 0)] = 1;
        flags[flat(0, 2, 1)] = 1;
        flags[flat(0, 3, 2)] = 1;
    }
};

struct Query {
    const char* function;
    int instance;
    const char* keyword;
    int expected;
};

// One run over one table, in this order: each query sees what the earlier ones consumed.
const Query tarsin_run[] = {
    {"duser_drim", 1, "_another_", 1},
    {"duser_drim", 1, "V@B", 0},  // not given to slot 1
    {"duser_drim", 1, "V@Out", 1},
    {"duser_drim", 1, "V@Out", 0},  // consumed
    {"duser_drim", 1, "_another_", 0},
    {"duser_drim", 2, "_another_", 1},
    {"duser_drim", 2, "_another_", 1},  // "_another_" consumes nothing
    {"duser_drim", 2, "V@B", 1},
    {"duser_drim", 2, "_another_", 0},
    {"duser_drim", 0, "_another_", 0},
    {"itool_fft", 0, "window", 0},  // unknown keyword
    {"itool_fft", 0, "_another_", 0},
    {"itool_fft", 3, "V@A", 0},  // another function's flags
    {"duser_drim", 4, "V@A", 0},  // instance out of range
    {"duser_drim", -1, "V@A", 0},
    {"duser_pwl", 3, "V@A", 0},  // function not in the table
    {"DUSER_DRIM", 3, "V@A", 0},  // function names compare exactly
    {"duser_drim ", 3, "V@A", 0},
    {"duser_drim", 3, "v@a", 0},
    {"duser_drim", 3, "delayed_node", 0},
    {"duser_drim", 3, "V@A", 1},
    {"duser_drim", 3, "V@A", 0},
    {"duser_drim", 3, "_another_", 0},
};

TEST(KeywordQuery, TarsinRunConsumesEachOptionOnce) {
    TarsinTable t;
    int step = 0;
    for (const Query& q : tarsin_run) {
        EXPECT_EQ(keyword_table_query(&t.table, q.function, q.instance, q.keyword), q.expected)
            << "step " << step << ": " << q.function << "[" << q.instance << "] " << q.keyword;
        ++step;
    }
    for (int f : t.flags) EXPECT_EQ(f, 0);
}

// Each single flag answers for its own function, instance and keyword only.
TEST(KeywordQuery, FlatIndexNestsKeywordInInstanceInFunction) {
    for (int set = 0; set < F * I * K; ++set) {
        for (int f = 0; f < F; ++f)
            for (int i = 0; i < I; ++i) {
                std::vector<int> flags(F * I * K, 0);
                flags[set] = 1;
                KeywordTable table{functions, F, I, keywords, K, flags.data()};
                bool mine = set / K == i + I * f;
                EXPECT_EQ(keyword_table_query(&table, functions[f], i, "_another_"), mine ? 1 : 0);
                for (int k = 0; k < K; ++k)
                    EXPECT_EQ(keyword_table_query(&table, functions[f], i, keywords[k]), set == flat(f, i, k) ? 1 : 0)
                        << "flag " << set << " query " << f << "/" << i << "/" << k;
            }
    }
}

TEST(KeywordQuery, ContradictingOptionsLeaveTheOneNotAskedForAnother) {
    TarsinTable t;
    t.flags[flat(1, 0, 1)] = 1;
    t.flags[flat(1, 0, 2)] = 1;
    EXPECT_EQ(keyword_table_query(&t.table, "itool_fft", 0, "V@A"), 1);
    EXPECT_EQ(keyword_table_query(&t.table, "itool_fft", 0, "_another_"), 1);
    EXPECT_EQ(keyword_table_query(&t.table, "itool_fft", 0, "V@B"), 1);
    EXPECT_EQ(keyword_table_query(&t.table, "itool_fft", 0, "_another_"), 0);
}

TEST(KeywordQuery, KeywordsCompareOverTheirFirst63Characters) {
    const std::string p(63, 'k');
    const std::string first = p + "0", second = p + "1", short_one = std::string(62, 'k');
    const char* const long_keywords[] = {first.c_str(), second.c_str(), short_one.c_str()};
    const char* const one_function[] = {"f"};
    std::vector<int> flags = {1, 1, 1};
    KeywordTable table{one_function, 1, 1, long_keywords, 3, flags.data()};
    // Anything that shares the 63 characters takes the first entry.
    EXPECT_EQ(keyword_table_query(&table, "f", 0, (p + "zzz").c_str()), 1);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1}));
    // The second entry cannot be reached: its name matches the first, now cleared.
    EXPECT_EQ(keyword_table_query(&table, "f", 0, second.c_str()), 0);
    EXPECT_EQ(keyword_table_query(&table, "f", 0, p.c_str()), 0);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1}));
    // 62 characters are compared with the terminator and match the short entry only.
    EXPECT_EQ(keyword_table_query(&table, "f", 0, short_one.c_str()), 1);
    EXPECT_EQ(keyword_table_query(&table, "f", 0, (short_one + "q").c_str()), 0);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(keyword_table_query(&table, "f", 0, "_another_"), 1);
}

TEST(KeywordQuery, ProgramLookupGoesThroughItsTable) {
    TarsinTable t;
    test_keyword_table = nullptr;
    EXPECT_EQ(instance_keyword_query("duser_drim", 1, "V@Out"), 0);
    test_keyword_table = &t.table;
    EXPECT_EQ(instance_keyword_query("duser_drim", 1, "V@Out"), 1);
    EXPECT_EQ(instance_keyword_query("duser_drim", 1, "V@Out"), 0);
    test_keyword_table = nullptr;
}

}  // namespace
