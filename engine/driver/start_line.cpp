// The start line of /L: reading begins at line L of the first file read.
#include "engine/driver/start_line.h"

#include <cassert>

#include "engine/driver/run_state.h"
#include "engine/script/labels.h"

bool skip_to_start_line(TextReader& file, char* line, int size) {
  assert(startup_state.start_line >= 2 && size > 0);
  for (int number = 2; number <= startup_state.start_line; ++number) {
    if (file.read_line(line, size) == 0) return false;
  }
  labels_state.line_position = file.tell();
  return true;
}
