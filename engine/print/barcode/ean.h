// EAN-13 and EAN-8 (the JAN8= and JAN13= items): digits, check digit and text line.
#pragma once

// Draws every group of the value (bytes at or above '0') at twice its start: a group of 13 digits
// as EAN-13, of 8 as EAN-8, any other as a wrong pattern (bytes of 204). At most `length`
// characters. Returns the end byte of the last group drawn.
int encode_ean(int length, const char* value, unsigned char* pattern);
// The EAN-13 check digit of the first 12 characters (fewer when the value ends before).
char ean13_check_digit(const char* value);
// The EAN-8 check digit of the first 7 characters (fewer when the value ends before).
char ean8_check_digit(const char* value);
// A value of 12 or more characters gets the check digit as its 13th (the bars show it; the text
// line under them shows the value as it was); a shorter one is left alone. value has room for 14.
void add_ean13_check_digit(char* value);
