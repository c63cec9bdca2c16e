// Engine start-up, the command line and the end of the run.
#pragma once
#include <cstdint>

#include "engine/common.h"

constexpr int kFileListSize = 10;

struct StartupState {
  char (*pfl)[kNameSize];   // definition file list, kFileListSize entries, reserved at start-up
  int16_t start_line;       // /L
  int32_t resume_position;  // /S
  int16_t current_file_index;
  bool reserved;          // the work buffers are reserved (once per process)
  int reservation_count;  // reservations made so far, for MOK_TEST_FAIL_RESERVE
  int failing_reservation;
};
extern StartupState startup_state;

// Sets the calls that lower floors hand upward: a split record to the composition, OPTION and EXE
// of a script to the argument parser and the hand-off.
void wire_engine();

// The whole engine run; returns the process exit status.
int engine_main(int argc, char** argv);

// Reserves the nine work buffers in their order (page sets for prn_line and label_def) and
// clears them. Returns 0, or -1 after reporting the out-of-memory message. MOK_TEST_FAIL_RESERVE=N
// makes the N-th reservation fail (tests only).
int reserve_work_buffers();

// Puts the command-line members back as a new run finds them; the reservation and its buffers
// stay (reset_engine_state clears the buffers).
void reset_startup_state();
// Every module's state back to its start value (each module's reset) and every buffer cleared,
// as at start-up (buffers are reserved on first use). For unit tests and for a check run.
void reset_engine_state();

// The words from words[first] on: options (/ or -) take effect, a :label becomes the start
// label (upper-cased), any other word goes into pfl from slot next_slot on. More files than
// kFileListSize are reported. Result 0, or -1 to end the run.
int parse_arguments(int count, char** words, int first, int next_slot);
// Reads the definition files of pfl in order, up to the first empty entry, setting
// current_file_index. Result 0, or -1 as soon as a file ends the run.
int run_definition_files();
// Writes the usage lines to the console.
void show_usage();

// Every setting of a run to its default: page format, ports, file list, start label, print file
// and printer codes.
void install_defaults();
