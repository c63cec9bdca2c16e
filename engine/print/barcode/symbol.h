// The symbol interface: every symbology family turns a value into modules with one signature,
// and the family of an item type is found in one table. Print draws the modules it gets; it
// knows nothing of how a family encodes.
#pragma once

// The largest symbol, in modules, quiet zones included: a linear symbol of 2176 modules (the
// widest row of bars a label line holds), a matrix of 200 rows (QR Code version 40 is 177
// modules with its quiet zone of 4 on each side: 185).
constexpr int kSymbolMaxColumns = 2176;
constexpr int kSymbolMaxRows = 200;
constexpr int kSymbolRowBytes = kSymbolMaxColumns / 8;

// How the rows of a symbol map to dot rows: a linear symbol's one row spans the symbol's height;
// a matrix symbol's modules are square on paper; a four-state symbol has three rows (ascender,
// tracker, descender) of its own heights.
enum class SymbolShape { kLinear, kMatrix, kFourState };

// A symbol as modules: rows of dark (1) and light (0) modules, the leftmost module of a row in
// the most significant bit of its first byte. Bits past `columns` in a row's last byte are 0; the
// bytes after it are not read (an encoder need not clear them).
struct SymbolModules {
  SymbolShape shape;
  int columns;  // modules across, quiet zones included
  int rows;     // module rows (1 for a linear symbol)
  unsigned char bits[kSymbolMaxRows][kSymbolRowBytes];
};

enum class SymbolResult {
  kDrawn,    // `out` holds the symbol
  kRefused,  // the symbology cannot encode the value (`why` says what is wrong)
  kTooBig,   // the symbol would exceed kSymbolMaxColumns or kSymbolMaxRows
};

// One family's encoder: `length` bytes of the Shift-JIS value in, the symbol's modules out.
// On kRefused or kTooBig, *why is set to a short static text naming the fault and `out` is not
// to be drawn.
using SymbolEncoder = SymbolResult (*)(const char* value, int length, SymbolModules* out,
                                       const char** why);
