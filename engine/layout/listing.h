// The definition listing and the start prompt of a /PRINT_DATA section.
#pragma once

#include "engine/common.h"

// Shows the listing of the page format, of files[file_index] to files[file_count - 1] and of the
// label layout, then waits for a key. 0 (Enter: start printing) or -1 (stop the run).
int show_definitions(const char (*files)[kNameSize], int file_count, int file_index);
int prepare_definitions();
void install_default_layout();
