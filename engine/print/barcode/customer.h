// The Japan Post customer barcode (4-state bars of a postal code and address numbers), encoded by
// libzint.
#pragma once

#include "engine/print/barcode/symbol.h"

// Japan Post asks for 2 mm of space around the symbol; at the smallest bar it allows (0.48 mm,
// 8 points) that is 5 bar widths. Modules left and right.
constexpr int kCustomerQuietZone = 5;
constexpr int kCustomerPostalDigits = 7;
constexpr int kCustomerDataCharacters = 20;  // postal code and address, padded by zint with CC4

// A SymbolEncoder for "15400233-16-4-205": 7 digits of the postal code, then the address numbers
// (digits, '-' and the letters A to Z, a letter taking two of the 20 characters; lower case is
// upper-cased). Refuses a value that does not start with 7 digits or holds another character;
// kTooBig when it needs more than 20 characters (never cut). The symbol has three rows: the
// ascender part, the tracker (every bar) and the descender part; a bar is one module with one
// module of space after it.
SymbolResult encode_customer(const char* value, int length, SymbolModules* out, const char** why);
