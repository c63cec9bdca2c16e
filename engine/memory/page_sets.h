// Page sets of expanded memory: set 0 holds the page image prn_line, set 1 the stored label
// format lines label_def. Both are seen through one 64 KB window.
#pragma once
#include <cstdint>

constexpr int kPageSetCount = 20;
constexpr int kPagesPerSet = 4;  // 16 KB pages: a set fills the 64 KB window

struct PageSetsState {
  int16_t page_set_handles[kPageSetCount];  // 0 none, -1 failed, above 0 a handle
  unsigned char* page_frame;                // the window, once a set was opened
  int16_t mappable_page_count;
};
extern PageSetsState page_sets_state;

int open_page_set(int set);    // 0: its buffer is page_frame; -1: use conventional memory
int select_page_set(int set);  // maps the set when it has a handle; else nothing
// Gives every handle back to the manager; the sets have none afterwards.
void release_page_sets();
// Puts every member back as a new run finds it: no handles (forgotten, not released), no window.
void reset_page_sets_state();
