// What the unit tests' program constants let a test change.
#ifndef TAVO_TESTS_TEST_PROGRAM_H
#define TAVO_TESTS_TEST_PROGRAM_H

#include "Resource/keyword.h"

extern KeywordTable* test_keyword_table;

#endif
