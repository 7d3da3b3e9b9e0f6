// Cleaning text lines read from files: comments, white space and separators.
#ifndef TAVO_RESOURCE_LINE_H
#define TAVO_RESOURCE_LINE_H

// A line whose first character is '#' becomes empty; otherwise the line ends
// before the first "//", its white space becomes blanks and its trailing
// blanks are cut. Leading blanks stay. 1 when anything is left, else 0.
int clean_eol(char* line);

// A line whose first character is '#' becomes empty (result 0); otherwise
// every character but letters, digits, tab, newline, '+', '-', '.' and '/'
// becomes a blank (result 1).
int strip_nonalumn(char* line);

// Every occurrence of the separator character becomes a blank. Always 0.
int strip_separator(char* line, int separator);

#endif
