// Ascending byte-wise sort of an array of text pointers.
#ifndef TAVO_RESOURCE_SORT_STRINGS_H
#define TAVO_RESOURCE_SORT_STRINGS_H

// Reorders list[0 .. count-1] ascending by strcmp: each position is exchanged
// with every later text that is smaller. Equal texts are never exchanged with
// each other, but an exchange with a smaller text may move one past another.
void sort_strings(int count, const char** list);

#endif
