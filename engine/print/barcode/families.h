// The symbology families, chosen by item type: how each encodes, what its symbol looks like and
// how its value is framed and shown. A new family is one more encoder and one more entry here.
#pragma once

#include "engine/print/barcode/symbol.h"

struct SymbolFamily {
  const char* name;
  SymbolEncoder encode;
  SymbolShape shape;
  // A line of the value in plain characters may be printed under the symbol (the item says
  // whether it is).
  bool text_line;
  int quiet_zone;  // light modules the symbol needs on each side, beyond what encode draws
  // The start and stop character that frames the value in the slot line (and in the text line),
  // or nullptr.
  const char* frame;
  // Makes the value as the symbol and its text line show it, in place (room for kLineSize
  // bytes), or nullptr when it is shown as it stands.
  void (*shown)(char* value);
  // Gives the value as the bars alone encode it, in place (room for kLineSize bytes), after
  // `shown`; or nullptr.
  void (*bars_only)(char* value);
  // The characters a value may hold (others are drawn as a stand-in), or nullptr when any
  // digit grouping of the family's own decides.
  const char* (*characters)();
  // The symbologies of libzint: the value is encoded whole (never cut to the label width), its
  // symbol drawn dot by dot at the item's module width, and a value that does not fit its label
  // or that the symbology refuses is left out and reported.
  bool whole_value = false;
  // The text line under such a symbol, written by the family (code128_text and its kin), or
  // nullptr.
  int (*text)(const char* value, int length, char* text, int capacity) = nullptr;
};

// The families by layout item type, nullptr where the type is no symbol; kFamilyTypes types.
constexpr int kFamilyTypes = 13;
extern const SymbolFamily* const kFamilyOfType[kFamilyTypes];

// The family of a layout item type (JAN8=, JAN13=, NW7=, CODE39=, QR=, DATAMATRIX=, CODE128=,
// GS1-128=, ITF=, カスタマ=), nullptr for any other type.
inline const SymbolFamily* symbol_family(int item_type) {
  return static_cast<unsigned>(item_type) < kFamilyTypes ? kFamilyOfType[item_type] : nullptr;
}

// Draws `value` (read up to its terminator, at most kMaxCells bytes) with the family's encoder
// into row 0 of `out`, each module widened `magnification` times when that is 2 or more.
// Returns the bytes of the row that hold the symbol; -1 when the family refuses the value or the
// widened symbol would not fit a label line's bar area.
int draw_linear_symbol(const SymbolFamily& family, const char* value, int magnification,
                       SymbolModules* out);
