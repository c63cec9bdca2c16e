/*
 * Runs the text through /bin/sh and reduces its wait status to 0 or -1.
 */
#include "platform/shell.h"

#include <sys/wait.h>

#include "platform/console.h"
#include "platform/process.h"

int run_command_line(const char* text) {
  console_flush_all();
  terminal_restore();
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(text),
                  nullptr};
  int status = run_program("/bin/sh", argv);
  if (status < 0) return -1;
  // A shell killed by a signal has no exit status and gives 0.
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)) return -1;
  return 0;
}
