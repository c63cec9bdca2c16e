/*
 * Keeps one copy of descriptor 0's modes to restore later.
 */
#include "platform/terminal_state.h"

#include <termios.h>
#include <unistd.h>

namespace {

bool remembered = false;
struct termios start_mode;

}  // namespace

void remember_terminal_mode() {
  // False if tcgetattr fails, so an unfilled start_mode is never applied.
  remembered = isatty(0) == 1 && tcgetattr(0, &start_mode) == 0;
}

void restore_remembered_terminal_mode() {
  if (!remembered || tcgetpgrp(0) != getpgrp()) return;
  tcsetattr(0, TCSANOW, &start_mode);
}
