// Digit grouping: thousands commas in the integer part of a field's text.
#pragma once

// Inserts a comma before every third character of the integer part counted from its end (after an
// optional sign, up to the first '.'); text has `size` bytes of room and is cut to fit without
// splitting a double-byte character. Returns the new length.
int group_digits(char* text, int size);
