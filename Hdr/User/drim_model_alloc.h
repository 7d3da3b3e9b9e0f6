// Checked allocations of the generated model factories: texts, zeroed doubles, arrays, name tables, row lists.
#ifndef TAVO_USER_DRIM_MODEL_ALLOC_H
#define TAVO_USER_DRIM_MODEL_ALLOC_H

#include <cstdint>

#include "drim_model.h"

// Each of these allocates with the C library and, when the heap refuses, ends
// the run with the error block "(model)" / " Dynamic memory allocation error
// for <field[count]>" (count in elements, in characters for a text). Every
// array gets at least one element, so that an empty one is still a valid
// address.

// A new descriptor, every field zero.
DrimModelDescriptor* drim_model_descriptor(const char* model);
// A copy of text, its terminating NUL included.
char* drim_model_text_copy(const char* model, const char* field, const char* text);
// count doubles, all 0.
double* drim_model_zero_doubles(const char* model, const char* field, std::int32_t count);
// A coefficient array: count, then count doubles, all 0.
DrimArray drim_model_zero_array(const char* model, const char* field, std::int32_t count);
// slots empty text pointers.
char** drim_model_name_table(const char* model, const char* field, std::int32_t slots);
// A row list of count rows, all 0.
DrimRowList drim_model_row_list(const char* model, const char* field, std::int32_t count);
// A list of count {flag, row} entries, all 0.
DrimRowEntryList drim_model_row_entries(const char* model, const char* field, std::int32_t count);

#endif
