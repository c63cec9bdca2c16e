// Data record fields: the field buffer and the splitter.
#pragma once

constexpr int kFieldCount = 30;
constexpr int kFieldSize = 409;

struct FieldsState {
  char (*prn_data)[kFieldSize];  // kFieldCount fields of the current record, reserved at start-up
  void (*record_ready)();        // what takes a split record; the driver sets it at start-up
};
extern FieldsState fields_state;
// Every field cleared; the buffer stays where start-up put it and record_ready as the driver
// wired it.
void reset_fields_state();

// The fields of the current record, read by the layout, script, printing and driver modules.
inline char (*const& prn_data)[kFieldSize] = fields_state.prn_data;

// Clears fields[0..kFieldCount) and splits a data record into them at its commas (\, is a comma
// kept), each cut to kFieldSize - 1 bytes without splitting a character, its quotes removed when
// the page format says so. Returns the number of commas taken (at most kFieldCount).
int split_fields(const char* text, char (*fields)[kFieldSize]);
// A line of a /PRINT_DATA section: shows it (unless /M), splits it into prn_data and hands the
// record to fields_state.record_ready. Result 0.
int data_line(const char* line);
