// Engine start-up, the command line and the end of the run.
#pragma once
#include <cstdint>

constexpr int kFileListSize = 10;
constexpr int kNameSize = 81;  // names of up to 80 bytes and their zero

extern char (*pfl)[kNameSize];   // definition file list, 10 entries
extern int16_t messages_off;     // /M
extern int16_t ports_fixed;      // /P or /E given
extern int16_t start_line;       // /L
extern int32_t resume_position;  // /S
extern char start_label[kNameSize];
extern int16_t current_file_index;

// The whole engine run; returns the process exit status.
int engine_main(int argc, char** argv);

// Reserves the nine work buffers in their order (page sets for prn_line and label_def) and
// clears them. Returns 0, or -1 after reporting the out-of-memory message. MOK_TEST_FAIL_RESERVE=N
// makes the N-th reservation fail (tests only).
int reserve_work_buffers();

// Every engine-wide state back to its start value and every buffer cleared, as at start-up
// (buffers are reserved on first use). For unit tests and for the start of a run.
void reset_engine_state();

int parse_arguments(int count, char** words, int first, int next_slot);
int run_definition_files();
void show_usage();
