// The check run (mok --check FILE...): definition files read by the engine's own reader, compiler
// and parsers with nothing printed, no program run, no key read and no hand-off file written;
// every problem met is reported as FILE:LINE: text on the console.
#pragma once
#include <cstdint>

// Line numbers of one read as an editor shows them: physical lines of the file as stored, a line
// longer than a read piece counted once.
struct LineCount {
  int32_t next = 1;        // the number of the line the next piece starts
  int32_t current = 0;     // the line of the piece last read
  bool continued = false;  // the piece last read did not end its line
  bool reported_long = false;
  int slot = -1;  // the per-file state of this read
};

// True for the engine command line "mok_ovl MARKER --check ...".
bool is_check_command(int argc, char** argv);
// Checks each file as a run of its own. Result: the exit status, 0 when no problem was found, 1
// when one was, 2 on a usage error.
int run_check(int count, char** files);

// Hooks of the reader, called only in a check run. `got` is the size of the piece read.
void check_line_read(const char* file, const char* piece, int got, LineCount& count);
void check_line_done(const char* file, const LineCount& count, const char* trimmed,
                     int section_before);
void check_file_done(const char* file, LineCount& count);
// A section's content line and a script line: what the check takes of them (kGoOn).
int check_section_line(char* line);
int check_script_line(char* line);
// The start of a /PRINT_DATA section: the sheet the page format makes (kGoOn).
int check_print_data_start();
