// The page image of one row of labels: blanking it, whole or where the last row wrote it.
#include "engine/print/page/page_image.h"

#include <cstring>

#include "engine/memory/page_sets.h"

ComposeState compose_state;

namespace {

void forget_composed() {
  compose_state.row_generation = 0;
  compose_state.row_mixed = false;
}

}  // namespace

void note_composed() {
  const uint32_t now = layout_generation();
  if (compose_state.row_generation == 0) compose_state.row_generation = now;
  if (compose_state.row_generation != now) compose_state.row_mixed = true;
}

void reset_compose_state() {
  compose_state.across_count = 0;
  compose_state.down_count = 0;
  std::memset(compose_state.slot_written, 0, sizeof compose_state.slot_written);
  compose_state.ends_known = false;
  std::memset(compose_state.slot_end, 0, sizeof compose_state.slot_end);
  std::memset(compose_state.blank_pending, 0, sizeof compose_state.blank_pending);
  forget_composed();
}

void blank_page_image() {
  select_page_set(0);
  std::memset(compose_state.blank_pending, prn_line != nullptr, sizeof compose_state.blank_pending);
  std::memset(compose_state.slot_written, 0, sizeof compose_state.slot_written);
  std::memset(compose_state.slot_end, 0, sizeof compose_state.slot_end);
  compose_state.ends_known = prn_line != nullptr;
  forget_composed();
}

void blank_printed_row() {
  // Only composition and the trimming of the printed row write the image, and only into the
  // slot lines of items: the others are still blank.
  select_page_set(0);
  // When the row was composed under the layout as it is, the written slots are among its items.
  const bool listed =
      !compose_state.row_mixed &&
      (compose_state.row_generation == 0 || compose_state.row_generation == layout_generation());
  // Where each slot line is blank from is known too: past it trimming wrote at most two bytes.
  const bool ends = listed && compose_state.row_generation != 0 && compose_state.ends_known;
  forget_composed();
  if (listed) {
    const UsedItems& items = used_items();
    for (int i = 0; i < items.count; ++i) {
      const int line = items.at[i].line;
      const int slot = items.at[i].slot;
      int written = kLineSize;
      if (ends && compose_state.slot_end[line][slot] + 2 < kLineSize)
        written = compose_state.slot_end[line][slot] + 2;
      if (!compose_state.blank_pending[line][slot])
        std::memset(prn_line[line][slot], ' ', static_cast<size_t>(written));
      compose_state.slot_written[line][slot] = false;
      compose_state.slot_end[line][slot] = 0;
    }
    return;
  }
  for (int line = 0; line < kLayoutLines; ++line) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      if (!compose_state.slot_written[line][slot] && l_def[line].item[slot].type == kItemEmpty)
        continue;
      if (!compose_state.blank_pending[line][slot])
        std::memset(prn_line[line][slot], ' ', kLineSize);
      compose_state.slot_written[line][slot] = false;
      compose_state.slot_end[line][slot] = 0;
    }
  }
}
