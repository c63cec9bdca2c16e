// The slots of l_def that hold an item, listed once per change of the layout.
#include "engine/layout/used_items.h"

#include <cassert>
#include <cstring>

// Packs the occupied slots of l_def into one array with an index by line, and stamps it with the
// layout generation by which used_items() decides whether to reuse it.
UsedItemsState used_items_state;

const UsedItems& list_used_items() {
  UsedItems& list = used_items_state.list;
  int16_t used = 0;
  for (int line = 0; line < kLayoutLines; ++line) {
    list.first[line] = used;
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const LayoutItem& item = l_def[line].item[slot];
      if (item.type == kItemEmpty) continue;
      list.at[used++] = {static_cast<int8_t>(line), static_cast<int8_t>(slot),
                         static_cast<int8_t>(strnlen(item.leading, sizeof item.leading - 1)),
                         static_cast<int8_t>(strnlen(item.trailing, sizeof item.trailing - 1))};
    }
  }
  assert(used <= kLayoutLines * kLayoutSlots);
  list.first[kLayoutLines] = used;
  list.count = used;
  list.generation = layout_generation();
  return list;
}
