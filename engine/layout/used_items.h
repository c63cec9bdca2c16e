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

struct UsedItemsState {
  UsedItems list{};  // generation 0 is never current, so that the first call makes the list
};
extern UsedItemsState used_items_state;

// Lists the slots of l_def afresh for the current generation; used_items() calls it.
const UsedItems& list_used_items();
// The slots of l_def whose type is not kItemEmpty, made afresh when the layout changed since the
// list was last made (layout_changed). l_def must be set.
inline const UsedItems& used_items() {
  if (used_items_state.list.generation == layout_generation()) return used_items_state.list;
  return list_used_items();
}
