// The check of printer code values as operators write them by habit: a group the parser reads as
// a number ([esc], [1B]), a control name outside brackets (ESC) and single quotes ('E').
#pragma once

namespace check {

// A line of a /PRINTER_CODE section, as the section receives it; every finding is placed at the
// line being handled.
void check_code_line(const char* line);

}  // namespace check
