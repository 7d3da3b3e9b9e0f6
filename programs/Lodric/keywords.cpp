// Lodric's options: the one-shot flags of its band tools and joins, and their lookup.
#include "Resource/keyword.h"

namespace {

// Both band tools filter psophometrically, the first adds the template; both joins keep their sources.
const char* const keyword_functions[] = {"itool_lodric", "post_join"};
const char* const keywords[] = {"psophometric", "template", "keep"};
int keyword_flags[2 * 2 * 3] = {
    1, 1, 0, /* itool_lodric 0 */ 1, 0, 0, /* itool_lodric 1 */
    0, 0, 1, /* post_join 0 */    0, 0, 1, /* post_join 1 */
};
KeywordTable keyword_table = {keyword_functions, 2, 2, keywords, 3, keyword_flags};

}  // namespace

int instance_keyword_query(const char* function, int instance, const char* keyword) {
    return keyword_table_query(&keyword_table, function, instance, keyword);
}
