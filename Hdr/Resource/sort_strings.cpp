// Ascending byte-wise sort of an array of text pointers.
#include "sort_strings.h"

#include <cstring>

void sort_strings(int count, const char** list) {
    for (int i = 0; i + 1 < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (std::strcmp(list[i], list[j]) > 0) {
                const char* t = list[i];
                list[i] = list[j];
                list[j] = t;
            }
}
