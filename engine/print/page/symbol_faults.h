// The symbols left out of a print run: the place of the record each label of the row came from,
// the line on standard error for each symbol left out, and whether the run must end as a failure.
#pragma once
#include <cstdint>

#include "engine/common.h"
#include "engine/layout/fields.h"

struct SymbolFaultState {
  // The record being composed, as the driver reads it: its file and line (0: not known).
  char file[kNameSize];
  int32_t line;
  // The record line of each label of the row under way.
  int32_t label_line[kFieldCount];
  char label_file[kFieldCount][kNameSize];
  long left_out;  // symbols left out since the run started
};
extern SymbolFaultState symbol_fault_state;
// Nothing left out, no record known.
void reset_symbol_fault_state();

// The record read next comes from line `line` of `file` (the driver tells it for every line read).
void note_record_place(const char* file, int32_t line);
// Label `label_index` of the row is composed from the current record.
void note_label_place(int label_index);
// Writes one line on standard error: the record of label `label_index` of the row, the item word,
// the value and why its symbol is left out, and counts it.
void report_symbol_left_out(int label_index, int field, const char* word, const char* value,
                            const char* why);
// True when a symbol was left out since the run started: the run ends with a failing status.
inline bool symbols_left_out() {
  return symbol_fault_state.left_out > 0;
}
