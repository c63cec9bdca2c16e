// The command interpreter: /bin/sh -c TEXT.
#pragma once

// Runs the command line to its end. Returns 0 when it ran (whatever its exit status), -1 when it
// could not be started: fork or exec failed, or the shell answered 126 or 127. The console is
// flushed and the terminal restored first.
int run_command_line(const char* text);
