// The definition file reader: the line loop, the label table, label search and include files.
#pragma once
#include <cstdint>

#include "engine/script/labels.h"
#include "platform/textstream.h"

constexpr int kMaxReadDepth = 16;  // nested reads below a top-level file (includes, header files)

struct ReaderState {
  int16_t section;  // the SectionKind of the section being read; kSectionNone outside one
  char print_file_name[kNameSize];
  int16_t read_depth;      // 1 in a top-level file, one more in each nested read
  int32_t outer_position;  // where the top-level file goes on after the line that started the
                           // current nested read
};
extern ReaderState reader_state;

// Reads the definition file `name` (index: its place in pfl, 0 for an include) line by line to its
// end: each line goes to the start line, label search, section or script, in that order. Nesting
// beyond kMaxReadDepth and a file that cannot be opened are reported. Result -1 to end the run,
// else the result of the last step (0 to go on).
int read_definition_file(const char* name, int index);
// An /INCLUDE_FILE= line of current_name: takes the file name (into print_file_name) and the
// options after it, then reads that file. A file that includes itself is reported. Result as for
// read_definition_file.
int include_file(char* line, const char* current_name);
// Where a resume continues after a hand-off: line_position in the top-level definition file; in a
// nested read (include, header file) the position after the line that started it.
int32_t handoff_position();

// Puts every member back as a new run finds it (outside any section, no file being read) and
// resets the label table with it.
void reset_reader_state();
