// The start line of /L: reading begins at line L of the first file read.
#pragma once

#include "platform/textstream.h"

// For a start line L of 2 or more, with line 1 just read: drops it and the lines up to L - 1 and
// reads line L into line (size bytes), noting line_position after it. False when the file ends
// before line L.
bool skip_to_start_line(TextReader& file, char* line, int size);
