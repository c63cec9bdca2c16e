// Characters of a UTF-8 input file that have no Shift-JIS form.
#pragma once
#include "platform/textstream.h"

// After a line was read from `file` (named `name`): when it held a character that did not
// convert, reports it with the file's name and the line's number through report_error and
// returns the answer (-1 abort, 0 continue); 0 when there is nothing to report.
int report_unconverted(const TextReader& file, const char* name);
