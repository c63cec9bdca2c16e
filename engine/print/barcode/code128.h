// Code 128 of an ASCII value, encoded by libzint.
#pragma once

#include "engine/print/barcode/symbol.h"

constexpr int kCode128QuietZone = 10;  // modules left and right

// A SymbolEncoder: bytes 0 to 127 only (a byte above 0x7F is refused: the text line would show
// another character than a reader); zint picks the code sets. kTooBig past zint's length limit
// or kSymbolMaxColumns.
SymbolResult encode_code128(const char* value, int length, SymbolModules* out, const char** why);

// The text line under the symbol: the value as it is. Writes at most capacity - 1 bytes and a
// terminator into text; returns the bytes written (without the terminator).
int code128_text(const char* value, int length, char* text, int capacity);
