// The one-shot keyword lookup over the option table that each program generates.
#include "keyword.h"

#include <cstring>

// Finds the function's index by name, then uses it with the instance to reach one run of keyword
// flags in the shared array; a hit clears its flag, so the same question answers 1 once.
int keyword_table_query(KeywordTable* table, const char* function, int instance, const char* keyword) {
    int f = 0;
    while (f < table->function_count && std::strcmp(table->functions[f], function) != 0) ++f;
    if (f == table->function_count) return 0;
    if (instance < 0 || instance >= table->instance_count) return 0;
    const int K = table->keyword_count;
    // With K = 4 and two instances, function 1 and instance 1 start at 4 + 8 = 12.
    int* flags = table->flags + static_cast<long>(K) * instance + static_cast<long>(K) * table->instance_count * f;
    if (std::strcmp(keyword, "_another_") == 0) {
        for (int k = 0; k < K; ++k)
            if (flags[k]) return 1;
        return 0;
    }
    for (int k = 0; k < K; ++k) {
        if (std::strncmp(table->keywords[k], keyword, 63) == 0) {
            if (!flags[k]) return 0;
            flags[k] = 0;
            return 1;
        }
    }
    return 0;
}
