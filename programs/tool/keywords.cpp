// The tool bench's options: its calls give none, so every lookup answers 0.
#include "Resource/keyword.h"

namespace {

const char* const keyword_functions[] = {"itool_fft", "itool_lodric"};
int keyword_flags[1] = {0};
KeywordTable keyword_table = {keyword_functions, 2, 1, nullptr, 0, keyword_flags};

}  // namespace

int instance_keyword_query(const char* function, int instance, const char* keyword) {
    return keyword_table_query(&keyword_table, function, instance, keyword);
}
