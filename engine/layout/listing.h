// The definition listing and the start prompt of a /PRINT_DATA section.
#pragma once

#include "engine/common.h"

// Shows the listing of the page format, of files[file_index] to files[file_count - 1] and of the
// label layout, then waits for a key. 0 (Enter: start printing) or -1 (stop the run).
int show_definitions(const char (*files)[kNameSize], int file_count, int file_index);
// What the listing does besides showing, for /M: trims the header and port names and installs
// the default layout when the label format has no item. Result 0.
int prepare_definitions();
// One text item per label line (ラベル行数=, at most kLayoutLines), showing field 1, 2, ... in
// column 0; the rest of l_def is left as it is.
void install_default_layout();
