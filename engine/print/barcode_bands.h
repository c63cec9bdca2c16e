// Barcodes of a label line as 16-dot graphics bands, with their text line.
#pragma once
#include <cstdint>

#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/print/barcode/modules.h"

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

struct BarcodeBandsState {
  // The bars of each slot's values, drawn once and printed in every band of the label line.
  unsigned char bar_area[kLayoutSlots][kBarAreaBytes];
  int bar_end[kLayoutSlots];
  bool bar_drawn[kLayoutSlots];
  char text_line[kTextColumns + 1];
  char value_text[kFieldSize];
  // The label lines of a barcode that spans several of them hold the same values. While
  // print_label_row prints a row, what one of them split and drew is kept for the next; outside
  // a row nothing is kept from one call to the next.
  bool row_held;
  // The slot line text whose values prn_data holds from the last split, and their count.
  bool split_valid;
  int split_count;
  char split_text[kLineSize];
  DrawnSlot drawn[kLayoutSlots];
};
extern BarcodeBandsState barcode_bands_state;
// Every member as a new run finds it: nothing drawn, split or held.
void reset_barcode_bands_state();

int print_barcode_row(int line);  // 1 when a barcode slot was found
// While held, the barcodes of one row's label lines are split and drawn once for lines that hold
// the same values; print_label_row holds the row it prints.
void hold_barcode_row(bool held);
// The print column of the barcode in `slot` of label line `line` on label `label_index` of the
// row: its item's column, or centred in the label width for a pattern of pattern_bytes, plus the
// margins of the labels before it. 0 for a slot outside the layout.
int barcode_column(int slot, int line, int label_index, int pattern_bytes);
