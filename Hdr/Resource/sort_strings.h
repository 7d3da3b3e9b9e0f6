// Ascending byte-wise sort of an array of text pointers.
#ifndef TAVO_RESOURCE_SORT_STRINGS_H
#define TAVO_RESOURCE_SORT_STRINGS_H

// Reorders list[0 .. count-1] ascending by strcmp; equal texts keep their order.
void sort_strings(int count, const char** list);

#endif
