// Where a symbol of the libzint families goes on its label, in dots, or why it cannot go there.
// Nothing here encodes or prints: print and the checker both ask it, so that they agree.
#pragma once

#include "engine/layout/label_format.h"
#include "engine/print/barcode/symbol.h"

constexpr int kCellDots = 16;                  // dot columns of one character column
constexpr int kPaperDots = kSymbolMaxColumns;  // dot columns across the paper (136 columns)

// A symbol placed on the paper: its left edge (quiet zone included) and its size, in dots.
struct SymbolPlace {
  int x;       // dot column from the paper's first column
  int width;   // dot columns
  int height;  // dot rows the symbol's modules take (a linear symbol: 0, its bars fill the lines)
};

// The dot row where module row `row` of a symbol of `modules` starts, for an item of module
// width `module_width` (dot columns) spanning `span_dots` dot rows: a matrix module is 3/4 of its
// width high (the printer has 160 dots an inch across and 120 down), rounded row by row; a
// four-state symbol's three rows share the span. row == modules.rows gives the height.
int module_row_top(const SymbolModules& modules, int module_width, int span_dots, int row);

// The dot rows a symbol of `item` may take: its label lines at the line pitch, less the text line
// of a linear symbol that has one.
int symbol_span_dots(const LayoutItem& item);

// Places the symbol of `modules` for `item` on label `label_index` of the row: nullptr with *out
// set, or a short text saying why it does not fit (wider than its label or the paper, taller than
// its label lines, with the sizes; modules too narrow to be square), valid until the next call.
// For one thread at a time (the printing thread or the checker).
const char* place_symbol(const LayoutItem& item, const SymbolModules& modules, int label_index,
                         SymbolPlace* out);
