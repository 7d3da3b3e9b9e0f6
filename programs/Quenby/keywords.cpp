// Quenby's options: the one-shot flags of its calls and their lookup.
#include "Resource/keyword.h"

namespace {

// duser_pwl's instance 0 is held at its ends and not mirrored; duser_drim's
// slots 1 to 3 name the model outputs read there.
const char* const keyword_functions[] = {"duser_pwl", "duser_drim"};
const char* const keywords[] = {"aperiodic", "asymmetric", "V@OUT", "V@A", "V@B"};
int keyword_flags[2 * 4 * 5] = {
    1, 1, 0, 0, 0, /* duser_pwl 0 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* duser_pwl 1 to 3 */
    0, 0, 0, 0, 0, /* duser_drim 0 */ 0, 0, 1, 0, 0, /* 1: V@OUT */ 0, 0, 0, 1, 0, /* 2: V@A */
    0, 0, 0, 0, 1, /* 3: V@B */
};
KeywordTable keyword_table = {keyword_functions, 2, 4, keywords, 5, keyword_flags};

}  // namespace

int instance_keyword_query(const char* function, int instance, const char* keyword) {
    return keyword_table_query(&keyword_table, function, instance, keyword);
}
