// QR Code (ISO/IEC 18004) of a Shift-JIS value, encoded by libzint.
#pragma once

#include "engine/print/barcode/symbol.h"

constexpr int kQrQuietZone = 4;  // modules on every side

// A SymbolEncoder: error correction level M, the smallest version that holds the value. The
// double-byte characters of the Kanji mode's ranges (0x8140-0x9FFC, 0xE040-0xEBBF) go in Kanji
// mode; every other byte in numeric, alphanumeric or byte mode, and when a byte above 0x7F is not
// part of such a character (half-width katakana, the extension rows) the symbol carries ECI 20
// (Shift-JIS) so that a reader shows the same characters. kTooBig beyond version 40.
SymbolResult encode_qr(const char* value, int length, SymbolModules* out, const char** why);

// True when the value's bytes need ECI 20 in QR Code: a byte above 0x7F outside a double-byte
// character of the Kanji mode's ranges.
bool qr_needs_eci(const char* value, int length);
