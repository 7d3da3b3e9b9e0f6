// Phonetic codes of words (Metaphone) and the comparison of two words by their codes.
#ifndef TAVO_RESOURCE_METAPHONE_H
#define TAVO_RESOURCE_METAPHONE_H

// Writes the code of word (at most 5 upper-case letters, terminated) into
// code, a buffer of at least 6 characters. Only the letters of word count,
// whatever their case; a word without letters gives the empty code.
void metaphone(const char* word, char* code);

// Compares the codes of two words over their first 5 characters, as strncmp.
int metaphone_strcmp(const char* a, const char* b);

#endif
