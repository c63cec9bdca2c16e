// The run's command line state: the definition file list, /L, /S, the file being read, and the
// reservation of the work buffers. Every driver module reads it from here.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include "engine/common.h"

constexpr int kFileListSize = 10;

struct StartupState {
  char (*pfl)[kNameSize];  // definition file list, kFileListSize entries, reserved at start-up
  int16_t start_line;      // /L
  off_t resume_position;   // /S, 64-bit: a resume past 2 GiB
  int16_t current_file_index;
  bool files_dropped;     // more definition files were named than the list holds: no success
  bool reserved;          // the work buffers are reserved (once per process)
  int reservation_count;  // reservations made so far, for MOK_TEST_FAIL_RESERVE
  int failing_reservation;
};
extern StartupState startup_state;

// Puts the command-line members back as a new run finds them; the reservation and its buffers
// stay (reset_engine_state clears the buffers).
void reset_startup_state();
