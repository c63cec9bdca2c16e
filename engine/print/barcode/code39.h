// Code 39 (the CODE39= item): characters, framing and text line.
#pragma once

// The start and stop character that frames every Code 39 value in the slot line.
constexpr char kCode39Frame[] = "*";

// One 16-module character per value byte (a byte outside the set draws as 9), at most `length`.
// Returns the bytes written: two a character.
int encode_code39(int length, const char* value, unsigned char* pattern);
// The text under Code 39 bars, and the bars too, show the value's first word upper-cased.
void code39_text(char* value);
// The characters a Code 39 value may hold, as a terminated text.
const char* code39_characters();
