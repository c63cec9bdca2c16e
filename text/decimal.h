// Decimal numbers as definition lines, arguments and hand-off files write them.
#pragma once
#include <cstdint>

// text: leading blanks, an optional + or -, then digits up to the first other byte; no digits
// give 0 and a null text gives 0. Returns the low 32 bits of the value, signed.
int32_t decimal32(const char* text);
// As decimal32, keeping the low 16 bits, read as signed.
int16_t decimal16(const char* text);
// As decimal32 for a file position (/S, the offsets of the label table): the whole 64-bit value;
// digits past the largest one give the largest one (or the smallest, with a minus sign).
int64_t decimal64(const char* text);
