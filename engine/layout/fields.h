// Data record fields: the field buffer and the splitter.
#pragma once

constexpr int kFieldCount = 30;
constexpr int kFieldSize = 409;
extern char (*prn_data)[kFieldSize];

// Clears fields[0..kFieldCount) and splits a data record into them at its commas (\, is a comma
// kept), each cut to kFieldSize - 1 bytes without splitting a character, its quotes removed when
// the page format says so. Returns the number of commas taken (at most kFieldCount).
int split_fields(const char* text, char (*fields)[kFieldSize]);
// A line of a /PRINT_DATA section: shows it (unless /M), splits it into prn_data and hands the
// record to record_ready. Result 0.
int data_line(const char* line);
// What takes a split record; the driver sets it to the composition at start-up.
extern void (*record_ready)();
