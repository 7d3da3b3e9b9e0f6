// The one-shot keyword lookup over the option table that each program generates.
#ifndef TAVO_RESOURCE_KEYWORD_H
#define TAVO_RESOURCE_KEYWORD_H

// A program's option table: flags[keyword + K*instance + K*I*function].
struct KeywordTable {
    const char* const* functions;
    int function_count;
    int instance_count;  // I
    const char* const* keywords;
    int keyword_count;   // K
    int* flags;
};

// 1 when the option was given to the instance (and consumes it), else 0;
// "_another_" tells, without consuming, whether any option is left.
int keyword_table_query(KeywordTable* table, const char* function, int instance, const char* keyword);

// The program's lookup over its own table (defined by each program).
int instance_keyword_query(const char* function, int instance, const char* keyword);

#endif
