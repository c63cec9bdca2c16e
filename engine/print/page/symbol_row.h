// The symbols of one row of labels: for a barcode slot line, the modules of every value of the
// row across the paper, and the line of their values in plain characters. Nothing here writes to
// a port.
#pragma once
#include <cstdint>

#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/print/barcode/modules.h"
#include "engine/print/barcode/symbol.h"

constexpr int kBarAreaBytes = kPatternBytes;  // 136 character cells across the paper
constexpr int kTextColumns = kBarAreaBytes / 2;

// What a slot's bar area holds: drawn from `text` for an item of this type, size and column.
struct DrawnSlot {
  bool valid;
  int16_t type;
  int16_t size;
  int16_t column;
  int end;
  char text[kLineSize];
};

struct SymbolRowState {
  // The modules of each slot's values across the row, 8 a byte, leftmost in the high bit.
  unsigned char bar_area[kLayoutSlots][kBarAreaBytes];
  char text_line[kTextColumns + 1];
  char value_text[kFieldSize];
  // The label lines of a barcode that spans several of them hold the same values. While a row is
  // held, what one of them split and drew is kept for the next; outside a row nothing is kept
  // from one call to the next.
  bool row_held;
  // The slot line text whose values prn_data holds from the last split, and their count.
  bool split_valid;
  int split_count;
  char split_text[kLineSize];
  DrawnSlot drawn[kLayoutSlots];
  SymbolModules symbol;  // the value being drawn
};
extern SymbolRowState symbol_row_state;
// Every member as a new run finds it: nothing drawn, split or held.
void reset_symbol_row_state();

// While held, the barcodes of one row's label lines are split and drawn once for lines that hold
// the same values; print_label_row holds the row it prints.
void hold_barcode_row(bool held);
// Nothing split or drawn is kept for the next call.
void forget_symbol_splits();
// Fills bar_area[slot] with the symbols of the values in the (trimmed) slot line of barcode item
// `item` at (line, slot), each at its label's column, and leaves the values split in prn_data.
// Returns the end byte of the last value's symbol, within 0 and kBarAreaBytes.
int draw_symbol_slot(int line, int slot, const LayoutItem& item);
// The text line under the barcode of `item` at (line, slot): each value of the slot line as the
// symbol shows it, at its label's column, cut after the last one. Valid until the next call.
const char* symbol_text_line(int line, int slot, const LayoutItem& item);
// The print column of the barcode in `slot` of label line `line` on label `label_index` of the
// row: its item's column, or centred in the label width for a pattern of pattern_bytes, plus the
// margins of the labels before it. 0 for a slot outside the layout.
int barcode_column(int slot, int line, int label_index, int pattern_bytes);
