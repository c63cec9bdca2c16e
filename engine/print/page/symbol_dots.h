// The symbols of the libzint families on a barcode slot line: each value encoded once (a small
// store of recent symbols keyed by type and value), placed in dots on its label, and the dot
// columns of each graphics band. A linear symbol is drawn into the slot's bar area like the 1-D
// families; a matrix or four-state symbol gives a dot mask per column and band.
#pragma once
#include <cstdint>

#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/print/barcode/symbol.h"
#include "engine/print/page/symbol_fit.h"

constexpr int kSymbolStoreEntries = 160;  // more than the values of one row's five slots

// A symbol of the store: the value it was encoded from and what the encoder gave.
struct StoredSymbol {
  int16_t type;
  int length;
  uint32_t row;  // the row that last used it: entries of the row being printed are kept
  SymbolResult result;
  const char* why;
  char value[kFieldSize];
  SymbolModules modules;
};

// One value of a slot line, placed (entry >= 0) or left out (entry -1).
struct DotPlacement {
  int entry;
  SymbolPlace place;
  int module;  // dot columns of a module
  int span;    // dot rows the item's label lines give the symbol
};

struct DotSlot {
  int count;  // values of the slot line
  DotPlacement at[kFieldCount];
  int first_dot;  // dot rows from the top of the symbol to the top of the label line drawn
};

struct SymbolDotsState {
  uint32_t row;  // counts the rows printed, so that the store keeps what a row uses
  // Dot rows the paper moved since the row began: a label line moves by the line pitch, or by
  // what its bands fed (more when a text line's band follows a full one on the same line).
  int row_paper;
  // Where the symbol of each label format line (by source line) began on the paper in the row
  // `top_row` says, in dot rows from the row's start.
  uint32_t top_row[kLabelDefLines + 1];
  int top_paper[kLabelDefLines + 1];
  DotSlot slot[kLayoutSlots];
  int stored;  // entries of the store in use, from the first (the rest is never touched)
  StoredSymbol store[kSymbolStoreEntries];
};
extern SymbolDotsState symbol_dots_state;
// The store empty, nothing placed.
void reset_symbol_dots_state();
// A new row of labels is being printed: what earlier rows stored may be replaced, and the paper
// is at the row's start.
void next_symbol_row();
// The paper moved by `dots` dot rows within the row (a label line printed).
inline void note_paper_moved(int dots) {
  symbol_dots_state.row_paper += dots;
}

// True when the store holds the symbol of `type` for `length` bytes of `value`.
bool symbol_is_stored(int type, const char* value, int length);
// The symbol of `type` (a libzint family) for `length` bytes of `value`, from the store or
// encoded now; valid until the store entry is replaced (not within the row being printed).
const StoredSymbol& stored_symbol(int type, const char* value, int length);

// Draws the values of the slot line of libzint item `item` at (line, slot), split in prn_data
// (`count` values), each at its label's place: a linear symbol's modules into `bars` (a bar area
// of kPaperDots / 8 bytes, cleared by the caller), a matrix or four-state symbol placed for
// dot_band_columns. A value that is refused or does not fit is left out and, on the first label
// line of its symbol, reported at its record's line. Returns the end byte of the last symbol
// drawn in the bar area (dot columns / 8, rounded up).
int draw_dot_symbols(int line, int slot, const LayoutItem& item, int count, unsigned char* bars);

// The dot masks of dot columns 0 to end - 1 for the band of slot `slot` that prints dot rows
// `top` to `top + dots - 1` of its label line (bit j for row top + j), into `columns`. Returns
// the dot columns that hold the symbols (the band's width).
int dot_band_columns(int slot, int top, int dots, uint16_t* columns);

// The text line of the linear libzint symbols drawn for `slot`: each value's text as its family
// writes it, centred under its symbol, in character columns, into `line` (kColumns + 1 bytes,
// filled with spaces by the caller). Returns the end column of the last text.
int dot_symbol_text(int slot, int type, char* line, int columns);
