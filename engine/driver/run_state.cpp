// The run's command line state.
#include "engine/driver/run_state.h"

#include <cstring>

// Holds the driver's shared command line state and zeroes it between runs; the file list is
// cleared in place, so its buffer stays reserved.
StartupState startup_state;

void reset_startup_state() {
  if (startup_state.pfl != nullptr) std::memset(startup_state.pfl, 0, kFileListSize * kNameSize);
  startup_state.start_line = 0;
  startup_state.resume_position = 0;
  startup_state.current_file_index = 0;
  startup_state.files_dropped = false;
}
