// The page image of one row of labels: a slot line of text cells for every item slot of the
// layout, with what is known of where each line is blank. Composition writes it; page output
// reads and trims it; nothing here writes to a port.
#pragma once
#include <cstdint>

#include "engine/layout/label_format.h"
#include "engine/layout/used_items.h"

struct ComposeState {
  char (*prn_chr)[kLayoutSlots][kLineSize];   // field texts of the current record
  char (*prn_line)[kLayoutSlots][kLineSize];  // the page image, page set 0
  int16_t across_count;                       // labels of the row composed
  int16_t down_count;                         // rows of the sheet printed
  // The slot lines written since the image was last blanked, and where each is blank from on
  // (not known before the first blanking).
  bool slot_written[kLayoutLines][kLayoutSlots];
  bool ends_known;
  int16_t slot_end[kLayoutLines][kLayoutSlots];
  // Slot lines that blank_page_image left to be blanked when they are first used: their bytes
  // are not known to be spaces until slot_line_ready() blanks them.
  bool blank_pending[kLayoutLines][kLayoutSlots];
  // The layout generation that the records composed since the image was last blanked were
  // composed under: 0 when none was, and row_mixed when it changed among them.
  uint32_t row_generation;
  bool row_mixed;
};
extern ComposeState compose_state;
// Every member as a new run finds it, but the buffers stay where start-up put them.
void reset_compose_state();

// The page image and the row counters as the printing and driver modules read them; only
// composition and the row's output change them, through compose_state.
inline char (*const& prn_chr)[kLayoutSlots][kLineSize] = compose_state.prn_chr;
inline char (*const& prn_line)[kLayoutSlots][kLineSize] = compose_state.prn_line;
inline const int16_t& across_count = compose_state.across_count;
inline const int16_t& down_count = compose_state.down_count;
// The row under way holds no label again (what it held went with the job).
inline void restart_row() {
  compose_state.across_count = 0;
}
// A new sheet: no row printed on it and none under way.
inline void restart_sheet() {
  compose_state.down_count = 0;
  compose_state.across_count = 0;
}

// Every byte of the page image blank, in page set 0, which stays selected. Each slot line is
// blanked when it is first used (slot_line_ready), so a job touches only the lines it uses.
void blank_page_image();
// The slot line, blanked first when blank_page_image left it to be; page set 0 must be selected.
// Every reader and writer of a slot line takes it through here.
inline char* slot_line_ready(int line, int slot) {
  char* text = prn_line[line][slot];
  if (compose_state.blank_pending[line][slot]) {
    for (int i = 0; i < kLineSize; ++i) text[i] = ' ';
    compose_state.blank_pending[line][slot] = false;
  }
  return text;
}
// Notes that a record is being composed into the image under the layout as it is now.
void note_composed();
// Records that slot line (line, slot) may hold text up to (not including) `end`.
inline void mark_slot_end(int line, int slot, int end) {
  if (end > compose_state.slot_end[line][slot])
    compose_state.slot_end[line][slot] = static_cast<int16_t>(end);
}
// The page image blank again after a row was printed, in page set 0, which stays selected:
// every slot line that composition wrote or that holds an item (whose line printing trimmed).
void blank_printed_row();
// Where the slot line is known to be spaces from on to its limit (kSlotLimit when not known): up
// to there composition wrote it since the image was blanked, under the layout as it is.
inline int known_blank_from(int line, int slot) {
  if (!compose_state.ends_known || compose_state.row_mixed ||
      compose_state.row_generation != layout_generation() || line < 0 || line >= kLayoutLines ||
      slot < 0 || slot >= kLayoutSlots)
    return kSlotLimit;
  return compose_state.slot_end[line][slot];
}
