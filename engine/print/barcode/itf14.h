// ITF-14 (Interleaved 2 of 5 of a GTIN-14), encoded by libzint.
#pragma once

#include "engine/print/barcode/symbol.h"

constexpr int kItf14QuietZone = 10;  // modules left and right
constexpr int kItf14Digits = 14;

// A SymbolEncoder for 13 digits (the check digit is added) or 14 (the last is replaced by the
// check digit, as a JAN13= value's 13th); any other length or a byte that is not a digit is
// refused. Modules are narrow elements: a wide bar or space is 3 modules (3:1, whole dots at any
// module width). No bearer bars.
SymbolResult encode_itf14(const char* value, int length, SymbolModules* out, const char** why);

// The GTIN check digit ('0' to '9') of `count` digits: weights 3, 1, 3, ... from the rightmost.
char gtin_check_digit(const char* digits, int count);

// The text line under the symbol: the 14 digits with the check digit. Writes at most
// capacity - 1 bytes and a terminator into text; returns the bytes written, 0 (text empty) for a
// value encode_itf14 refuses.
int itf14_text(const char* value, int length, char* text, int capacity);
