// The slots of l_def that hold an item, listed once per change of the layout.
#include "engine/layout/used_items.h"

#include <cstring>

namespace {

// Generation 0 is never listed, so that the first call makes the list.
uint32_t generation = 1;
UsedItems list{};

}  // namespace

void layout_changed() {
  ++generation;
  if (generation == 0) generation = 1;
}

uint32_t layout_generation() {
  return generation;
}

const UsedItems& used_items() {
  if (list.generation == generation) return list;
  int16_t used = 0;
  for (int line = 0; line < kLayoutLines; ++line) {
    list.first[line] = used;
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      if (l_def[line].item[slot].type == kItemEmpty) continue;
      const LayoutItem& item = l_def[line].item[slot];
      list.at[used++] = {static_cast<int8_t>(line), static_cast<int8_t>(slot),
                         static_cast<int8_t>(strnlen(item.leading, sizeof item.leading - 1)),
                         static_cast<int8_t>(strnlen(item.trailing, sizeof item.trailing - 1))};
    }
  }
  list.first[kLayoutLines] = used;
  list.count = used;
  list.generation = generation;
  return list;
}
