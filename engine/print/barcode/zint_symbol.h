// The one door to libzint: a family names its symbology and options, the adapter encodes and
// lays zint's modules into SymbolModules with the family's quiet zone around them.
#pragma once

#include "engine/print/barcode/symbol.h"

// Turns a refusal of libzint into a short static text; `code` is zint's return value (5 or
// more), `message` zint's own error text.
using ZintExplain = const char* (*)(int code, const char* message);

// How libzint is to encode one value: the fields of zint_symbol a family sets.
struct ZintRequest {
  int symbology;         // BARCODE_* of zint.h
  int input_mode;        // DATA_MODE, or GS1_MODE with its flags
  int eci;               // Extended Channel Interpretation, 0 for none
  int option_1;          // QR: the error correction level (zint's option_1)
  int option_3;          // Data Matrix: square sizes only; QR: Kanji mode for binary data
  bool fail_on_warning;  // a warning of zint (a GS1 element that fails its checks) refuses
  SymbolShape shape;
  int quiet;            // quiet zone in modules: left and right, and above and below a matrix
  ZintExplain explain;  // nullptr: the general texts of the adapter
};

// Encodes `length` bytes of value as `request` says. kDrawn with the symbol in `out` (quiet zones
// included, rows cleared past `columns`); kTooBig when zint finds the value too long for the
// symbology or the symbol with its quiet zones exceeds kSymbolMaxColumns or kSymbolMaxRows;
// kRefused for any other refusal. *why is set on kTooBig and kRefused. Safe to call from several
// threads at once.
SymbolResult zint_encode(const ZintRequest& request, const char* value, int length,
                         SymbolModules* out, const char** why);
