// Belrun's options: the one-shot flags of its calls and their lookup.
#include "Resource/keyword.h"

namespace {

// duser_drim's slots 1 to 3 name the model outputs read there; itool_histoval has none.
const char* const keyword_functions[] = {"duser_drim", "itool_histoval"};
const char* const keywords[] = {"V@Out", "V@B", "V@A"};
int keyword_flags[2 * 4 * 3] = {
    0, 0, 0, /* duser_drim 0 */ 1, 0, 0, /* 1: V@Out */ 0, 1, 0, /* 2: V@B */ 0, 0, 1, /* 3: V@A */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* itool_histoval */
};
KeywordTable keyword_table = {keyword_functions, 2, 4, keywords, 3, keyword_flags};

}  // namespace

int instance_keyword_query(const char* function, int instance, const char* keyword) {
    return keyword_table_query(&keyword_table, function, instance, keyword);
}
