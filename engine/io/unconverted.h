// Characters of a UTF-8 input file that have no Shift-JIS form.
#pragma once
#include "platform/textstream.h"

// After a line was read from `file` (named `name`): when it held a character that did not
// convert, reports it with the file's name, the line's number, the character's column, the
// character (U+XXXX, or its bytes when they are no UTF-8) and the set the file is read in (UTF-8:
// a Shift-JIS file converts nothing) through report_error and
// returns the answer (-1 abort, 0 continue); 0 when there is nothing to report.
int report_unconverted(const TextReader& file, const char* name);
