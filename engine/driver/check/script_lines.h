// The check of script lines: labels defined twice, jumps to labels the file lacks, /IF blocks left
// open or closed twice, conditions that cannot hold, and lines that run as programs by a slip.
#pragma once
#include <sys/types.h>

#include <cstdint>

namespace check {

// The per-file state of the read in `slot` starts afresh for the file `name`.
void begin_file(int slot, const char* name);
// The read in `slot` is the one whose lines are handled now; -1 for none.
void select_file(int slot);
// A label line (trimmed, ":NAME ...") of the file being read.
void note_label(const char* trimmed);
// A script line (trimmed, first word upper-cased) that is not skipped. A SET runs, so that the
// lines after it read the variables as a run does. Result 0: a check reads on.
int check_script_line(char* line);
// Line `line` of the file being read ends at `end` (the file position after it).
void note_line_end(int32_t line, off_t end);
// The file of `slot` is read to its end: the jumps to labels it lacks and the /IF blocks left open
// are reported, and its state is cleared.
void end_file(int slot, const char* name);
// True when the error message says that a file named by a COM or EXE line is missing: the program
// may well make it before the run needs it.
bool made_by_program(const char* message);
// Every file's state, the program words and the labels met cleared, as the check of one file
// finds them; the label table saved in the folder (mok_label.$$$), which a run would load, is
// read without being removed.
void reset_script_checks();

}  // namespace check
