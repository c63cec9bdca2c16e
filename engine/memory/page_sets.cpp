/*
 * Gives each page set its own expanded memory handle and maps its four pages over the one shared
 * window, so selecting a set hides the one before. Opening a set also maps it. Handles must be
 * released before a reset, which merely forgets them.
 */
#include "engine/memory/page_sets.h"

#include "platform/ems.h"

PageSetsState page_sets_state;

namespace {

bool valid_set(int set) {
  return set >= 0 && set < kPageSetCount;
}

// Logical pages 0 to 3 of the set's handle to physical pages 0 to 3, in order.
int map_set(int set) {
  for (int i = 0; i < kPagesPerSet; ++i) {
    if (ems_map(i, i, page_sets_state.page_set_handles[set]) != 0) return -1;
  }
  return 0;
}

}  // namespace

int open_page_set(int set) {
  if (!valid_set(set)) return -1;
  if (!ems_installed()) return -1;
  if (ems_get_status() != 0) return -1;
  page_sets_state.page_frame = ems_page_frame();

  int count = 0;
  if (ems_mappable_pages(&count) != 0) count = -1;
  page_sets_state.mappable_page_count = static_cast<int16_t>(count);
  // Too few pages, or a failed query counted as -1, ends here without touching the set's handle.
  if (count < kPagesPerSet) return -1;

  int handle = 0;
  if (ems_allocate(kPagesPerSet, &handle) != 0) {
    page_sets_state.page_set_handles[set] = -1;
    return -1;
  }
  // Stored before mapping, so release_page_sets can still free it if map_set fails.
  page_sets_state.page_set_handles[set] = static_cast<int16_t>(handle);
  return map_set(set);
}

int select_page_set(int set) {
  if (!valid_set(set)) return -1;
  if (page_sets_state.page_set_handles[set] > 0) return map_set(set);
  // A set without a handle needs no mapping, so this counts as success.
  return 0;
}

void release_page_sets() {
  for (int set = 0; set < kPageSetCount; ++set) {
    if (page_sets_state.page_set_handles[set] > 0) {
      ems_deallocate(page_sets_state.page_set_handles[set]);
      page_sets_state.page_set_handles[set] = 0;
    }
  }
}

void reset_page_sets_state() {
  page_sets_state = PageSetsState{};
}
