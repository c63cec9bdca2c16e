// What the reader hands to the run it serves: each line it reads, the lines of sections and
// scripts, the ports a section opens, and the findings and errors of the modules below. A print
// run installs hooks that print; a check run installs hooks that check and print nothing. The
// reader calls them without knowing which run it serves.
#pragma once
#include <cstdint>

#include "engine/io/abort_prompt.h"
#include "engine/io/diagnostics.h"
#include "platform/textstream.h"

struct CsvJob;

// Line numbers of one read as an editor shows them: physical lines of the file as stored, a line
// longer than a read piece counted once.
struct LineCount {
  int32_t next = 1;        // the number of the line the next piece starts
  int32_t current = 0;     // the line of the piece last read
  bool continued = false;  // the piece last read did not end its line
  bool reported_long = false;
  int slot = -1;  // the per-file state of this read
};

struct ReadSink {
  // Observers of the read; nullptr when the run does not watch it. `got` is the size of the
  // piece read; section_before the section open before the line was handled.
  void (*line_read)(const char* file, const char* piece, int got, LineCount& count);
  void (*line_done)(const char* file, const LineCount& count, const char* trimmed,
                    int section_before);
  void (*file_done)(const char* file, LineCount& count);
  // A content line of the open section, and a script line read from `file`. Result 0 or -1.
  int (*section_line)(char* line);
  int (*script_line)(char* line, TextReader& file);
  // The ports a section opens: /PRINT_MSG the print job, /ECHO the echo port. Result 0 or -1.
  int (*open_message_job)();
  int (*open_echo)();
  // The start of the records of /PRINT_DATA, its fields cleared. Result 0 or -1.
  int (*start_records)();
  // The file of /PRINT_FILE=, opened. Result 0 or -1.
  int (*print_file)(TextReader& file);
  // The file of /PRINT_CSV=, opened (csv_job.h); nullptr skips the directive. Result 0 or -1.
  int (*csv_rows)(CsvJob& job);
  // The findings of the modules below (nullptr: none are wanted), and who answers a reported
  // error (nullptr: the operator at the abort prompt).
  ProblemHandler finding;
  ErrorAnswer answer;
};
