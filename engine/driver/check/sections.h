// The check of the definition sections: what the page format, label format and printer code
// modules found in their lines, the compiled label against its size, and the sheet the page format
// makes when records begin.
#pragma once
#include <cstdint>

#include "engine/io/diagnostics.h"

namespace check {

// The handler of the modules' findings: each is written at the line it came from.
void on_problem(const char* file, int32_t line, Problem problem, const char* detail, int32_t value);
// After a label format is compiled: its items against the field count and the label's size.
void check_layout();
// The start of a /PRINT_DATA section: the sheet the page format makes. Result 0.
int check_sheet();
// The places of the page keys forgotten, as the check of one file finds them.
void reset_section_checks();

}  // namespace check
