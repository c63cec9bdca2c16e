// Shift-JIS text operations: trimming, upper-casing, words, search and safe cuts.
#pragma once
#include <cstddef>

#include "text/sjis.h"

// Trims text in place: only its first max_length bytes count (a character the limit would split
// is dropped whole), blanks and control bytes (up to 20h) at the end go, and those in front too
// unless keep_leading. Returns the number of leading blanks dropped, or with keep_leading the
// index of the last byte kept; 0 for a text that becomes empty.
int trim_line(char* text, int max_length, bool keep_leading);
// The index of the last byte at or before `last` in text that is not a space (20h), -1 when every
// byte from 0 to last is one. Spaces are skipped 64, then 8 bytes at a time: a slot line is a long
// run of spaces after a short text.
int last_non_space(const char* text, int last);
// Upper-cases the ASCII letters of the first word in place, double-byte characters untouched.
// Returns the length of the word.
int upper_first_word(char* text);
// Upper-cases every ASCII letter in place, double-byte characters untouched. Returns the length.
int upper_string(char* text);
// Splits in place; the caller provides max_words slots (more words are not recorded but still
// terminated). Returns the number of words recorded.
int split_words(char* text, char** words, int max_words);
// The position (from 1) of the first occurrence of pattern in text, bytes compared exactly;
// 0 when there is none.
int text_position(const char* pattern, const char* text);

// Copies src into dst of `size` bytes, cutting so that it fits (at most size - 1 bytes and the
// zero) without splitting a double-byte character. Returns the bytes copied.
size_t cut_copy(char* dst, size_t size, const char* src);
// The bytes of src that cut_copy keeps for a `limit` of size - 1: at most `limit`, up to its
// terminator, without splitting a double-byte character.
size_t cut_length(const char* src, size_t limit);
// Cuts text in place to at most max bytes without splitting a double-byte character.
void cut_text(char* text, size_t max);
