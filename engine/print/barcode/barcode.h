// Barcode encoders by family kind: values into module patterns, 8 modules a byte, most
// significant bit first. The families themselves are those of the family table (families.h).
#pragma once

#include "engine/print/barcode/modules.h"

enum BarcodeKind { kBarcodeEan = 1, kBarcodeCode39 = 2, kBarcodeCodabar = 3 };

// Encodes value in the family of `kind` into pattern (an area of kPatternBytes bytes, written
// whole and never beyond), widened `magnification` times when 2 or more. Returns the pattern's
// bytes, 0 for an unknown kind (nothing written), -1 when the widened pattern would not fit.
int encode_barcode(int kind, const char* value, unsigned char* pattern, int magnification);
// The characters a Code 39 or Codabar value may hold; others are drawn as 9 and 0. nullptr for
// any other kind.
const char* barcode_characters(int kind);
