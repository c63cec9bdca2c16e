// The preview run (mok --preview FILE): a definition file read as the check reads it (no program
// run, no key read, no screen shown, no hand-off file) while its records print as a run prints
// them, into the pipe the preview server holds instead of a port.
#pragma once

// True for the engine command line "mok_ovl MARKER --preview FILE".
bool is_preview_command(int argc, char** argv);
// Prints `file` into the descriptor kPreviewStream and writes the paths of the definition,
// include, header and CSV files it read, one a line, to kPreviewFiles. Result: the exit status, 0
// when the read went to its end, 1 when the run ended early, 2 on a usage error, 3 when it read
// more lines than any job needs (a loop with no end) and stopped there, 4 when it read to its end
// past an error that a run would have stopped at to ask the operator (it went on as Continue does).
int run_preview(const char* file);
