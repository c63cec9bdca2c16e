// GS1-128 of GS1 element strings written with the AIs in parentheses, encoded by libzint.
#pragma once

#include "engine/print/barcode/symbol.h"

constexpr int kGs1128QuietZone = 10;  // modules left and right

// A SymbolEncoder for values such as "(01)04901234567894(17)271231(10)LOT1": FNC1 first, a
// group separator (FNC1) after each variable-length element that is not the last. libzint's GS1
// checks refuse an unknown AI, an element of the wrong length, a wrong check digit (GTIN, SSCC),
// an impossible date and a character its AI does not allow; *why names which. kTooBig past the
// 48 characters (AIs and data, parentheses not counted) GS1-128 holds.
SymbolResult encode_gs1_128(const char* value, int length, SymbolModules* out, const char** why);

// The text line under the symbol: the element strings with their AIs in parentheses, as the value
// writes them. Writes at most capacity - 1 bytes and a terminator into text; returns the bytes
// written (without the terminator).
int gs1_128_text(const char* value, int length, char* text, int capacity);
