// Shift-JIS text operations: trimming, upper-casing, words, search and safe cuts.
#pragma once
#include <cstddef>

#include "text/sjis.h"

int trim_line(char* text, int max_length, bool keep_leading);
int upper_first_word(char* text);
int upper_string(char* text);
// Splits in place; the caller provides max_words slots (more words are not recorded but still
// terminated). Returns the number of words recorded.
int split_words(char* text, char** words, int max_words);
int text_position(const char* pattern, const char* text);

// Copies src into dst of `size` bytes, cutting so that it fits (at most size - 1 bytes and the
// zero) without splitting a double-byte character. Returns the bytes copied.
size_t cut_copy(char* dst, size_t size, const char* src);
// Cuts text in place to at most max bytes without splitting a double-byte character.
void cut_text(char* text, size_t max);
