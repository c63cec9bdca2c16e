// Barcode encoders: values into module patterns, 8 modules a byte, most significant bit first.
#pragma once

#include "engine/print/barcode/modules.h"

enum BarcodeKind { kBarcodeEan = 1, kBarcodeCode39 = 2, kBarcodeCodabar = 3 };

// Encodes value in the family of `kind` into pattern (an area of kPatternBytes bytes, never
// written beyond), widened `magnification` times when 2 or more. Returns the pattern's bytes,
// 0 for an unknown kind, -1 when the widened pattern would not fit.
int encode_barcode(int kind, const char* value, unsigned char* pattern, int magnification);
// Widens each module of a pattern of `length` bytes to `factor` modules, in place. Returns the new
// length, or -1 (pattern unchanged) when length is below 2, factor outside 1 to 8, or the result
// would not fit kPatternBytes.
int magnify_pattern(unsigned char* pattern, int length, int factor);
// The characters a Code 39 or Codabar value may hold; others are drawn as 9 and 0. nullptr for
// any other kind.
const char* barcode_characters(int kind);
