// Engine start-up: the work buffers, the calls wired upward, the defaults of a run and every
// module's reset.
#pragma once
#include "engine/driver/run_state.h"

// Sets the calls that lower floors hand upward (a split record to the composition, OPTION and EXE
// of a script to the argument parser and the hand-off) and the reader's nested read.
void wire_engine();

// Reserves the nine work buffers in their order (page sets for prn_line and label_def) and
// clears them. Returns 0, or -1 after reporting the out-of-memory message. MOK_TEST_FAIL_RESERVE=N
// makes the N-th reservation fail (tests only).
int reserve_work_buffers();

// Every module's state back to its start value (each module's reset) and every buffer cleared,
// as at start-up (buffers are reserved on first use); the reader serves a printing run. For unit
// tests and for a check run.
void reset_engine_state();

// The state each run starts afresh: open conditions, the composition and the label format.
void reset_run_state();

// Every setting of a run to its default: page format, ports, file list, start label, print file
// and printer codes.
void install_defaults();
