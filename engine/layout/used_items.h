// The slots of l_def that hold an item, listed once per change of the layout.
#pragma once
#include <cstdint>

#include "engine/layout/label_format.h"

struct UsedSlot {
  int8_t line;
  int8_t slot;
  int8_t leading_length;   // of the item's leading text
  int8_t trailing_length;  // of its trailing text
};

struct UsedItems {
  uint32_t generation;  // the layout generation the list was made from
  int16_t count;        // slots that hold an item
  // Line by line, slot by slot; the slots of line r are at[first[r]] up to at[first[r + 1]].
  UsedSlot at[kLayoutLines * kLayoutSlots];
  int16_t first[kLayoutLines + 1];
};

// Tells the list that l_def was written (compiled, cleared, filled by hand), so that the next
// used_items() lists it afresh.
void layout_changed();
// The current layout generation: it changes with every layout_changed().
uint32_t layout_generation();
// The slots of l_def whose type is not kItemEmpty, made afresh when the layout changed since the
// list was last made. l_def must be set.
const UsedItems& used_items();
