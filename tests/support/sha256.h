// SHA-256 digests of texts, for comparing whole program outputs with a short recorded form.
#ifndef TAVO_TESTS_SHA256_H
#define TAVO_TESTS_SHA256_H

#include <string>

// The SHA-256 digest of the bytes of text, as 64 lower-case hex digits.
std::string sha256_hex(const std::string& text);

#endif
