// The definition file reader: the line loop, label search, include files and the file list of a
// run.
#pragma once
#include "engine/driver/reader_state.h"
#include "engine/script/labels.h"

// Reads the definition file `name` (index: its place in pfl, 0 for an include) line by line to its
// end: each line goes to the start line, label search, section or script, in that order. Nesting
// beyond kMaxReadDepth and a file that cannot be opened are reported. Result -1 to end the run,
// else the result of the last step (0 to go on).
int read_definition_file(const char* name, int index);
// An /INCLUDE_FILE= line of current_name: takes the file name (into print_file_name) and the
// options after it, then reads that file. A file that includes itself is reported. Result as for
// read_definition_file.
int include_file(char* line, const char* current_name);
// Reads the definition files of pfl in order, up to the first empty entry, setting
// current_file_index. Result 0, or -1 as soon as a file ends the run.
int run_definition_files();
