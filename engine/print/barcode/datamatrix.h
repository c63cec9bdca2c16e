// Data Matrix ECC 200 (ISO/IEC 16022) of a Shift-JIS value, encoded by libzint.
#pragma once

#include "engine/print/barcode/symbol.h"

constexpr int kDataMatrixQuietZone = 1;  // modules on every side

// A SymbolEncoder: the value's bytes in the smallest square symbol that holds them; a value with
// any byte above 0x7F carries ECI 20 (Shift-JIS) first. kTooBig beyond 144 x 144 modules.
SymbolResult encode_datamatrix(const char* value, int length, SymbolModules* out, const char** why);
