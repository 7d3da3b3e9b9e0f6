// The tokenizer of text lines: quoted strings, numbers, hexadecimal numbers, words and operators.
#ifndef TAVO_RESOURCE_TOKEN_H
#define TAVO_RESOURCE_TOKEN_H

#include <cstddef>
#include <cstdint>

// The six white-space characters, and the ASCII letters and digits, whatever
// the locale.
bool is_white_space(char c);
bool is_ascii_alnum(char c);

// Copies the next token of text into token and returns the position in text
// just after it; at the end of the text the token is empty and the result
// points at the terminator. The token is cut to token_size - 1 characters
// (the result is the same as uncut); without a size the buffer must hold the
// remaining text plus three characters.
const char* get_token(const char* text, char* token, std::size_t token_size = SIZE_MAX);

// As get_token, but the skipped white space is kept in front of the token as
// blanks; a character that no rule takes after skipped white space is left
// for the next call.
const char* get_fat_token(const char* text, char* token, std::size_t token_size = SIZE_MAX);

// The position after one token (text itself for an empty text).
const char* swallow_token(const char* text);

// Takes up to n tokens, stopping at the end of the text; token holds the last
// one taken. n <= 0 or an empty text returns text with token untouched.
const char* get_nth_token(const char* text, char* token, int n, std::size_t token_size = SIZE_MAX);

// The same walk without keeping the tokens.
const char* swallow_n_token(const char* text, int n);

// 1 plus the number of blank runs after the first non-blank character.
int token_count(const char* text);

#endif
