// The symbols left out of a print run, each reported at its record's line.
#include "engine/print/page/symbol_faults.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "text/textops.h"

// Keeps track of which input record each label of the row came from, so that a symbol left out can
// be reported at its source line. note_record_place holds the current record, note_label_place
// copies it to a label, and report_symbol_left_out reads that copy, so the calls must come in that
// order.
SymbolFaultState symbol_fault_state;

void reset_symbol_fault_state() {
  std::memset(&symbol_fault_state, 0, sizeof symbol_fault_state);
}

void note_record_place(const char* file, int32_t line) {
  if (std::strcmp(file, symbol_fault_state.file) != 0)
    cut_copy(symbol_fault_state.file, kNameSize, file);
  symbol_fault_state.line = line;
}

void note_label_place(int label_index) {
  if (label_index < 0 || label_index >= kFieldCount) return;
  // Copied rather than looked up later, since the current record moves on while the row fills.
  symbol_fault_state.label_line[label_index] = symbol_fault_state.line;
  if (std::strcmp(symbol_fault_state.label_file[label_index], symbol_fault_state.file) != 0)
    cut_copy(symbol_fault_state.label_file[label_index], kNameSize, symbol_fault_state.file);
}

void report_symbol_left_out(int label_index, int field, const char* word, const char* value,
                            const char* why) {
  ++symbol_fault_state.left_out;
  // A line of 0 means no place was noted, and the index is checked first so that the array isn't
  // read out of range; the message then omits file and line.
  const bool known = label_index >= 0 && label_index < kFieldCount &&
                     symbol_fault_state.label_line[label_index] > 0;
  char text[kFieldSize + 256];
  if (known) {
    std::snprintf(text, sizeof text,
                  "%s:%d: %s value \"%s\" (field %d): %s: the label is printed "
                  "without it\n",
                  symbol_fault_state.label_file[label_index],
                  static_cast<int>(symbol_fault_state.label_line[label_index]), word, value, field,
                  why);
  } else {
    std::snprintf(text, sizeof text,
                  "%s value \"%s\" (field %d): %s: the label is printed without "
                  "it\n",
                  word, value, field, why);
  }
  console_error_line(text);
}
