// Starting and waiting for child processes.
#pragma once
#include <string>

// The path of an executable regular file found on PATH (a name holding '/' is taken as it is);
// empty when there is none.
std::string find_on_path(const char* name);

// Runs the program to its end. Meanwhile the keyboard's SIGINT and SIGQUIT are left to the child,
// which has the terminal, and SIGINT, SIGTERM and SIGHUP sent to this process are passed on to it
// (see signal_forward.h). The child starts with the signal dispositions the process had at start
// (SIGPIPE at its default); with `keep_closed_std`, standard descriptors that were closed at start
// are closed in the child too. Returns the wait status, or -1 when the program could not be
// started; after a stop signal has come (stop_signal_received), nothing is started and the
// status is that of a program ended by that signal. With `die_with_parent` the child is ended by
// SIGTERM when this process dies (even by SIGKILL), and does not start when it already has.
int run_program(const char* path, char* const argv[], bool keep_closed_std = false,
                bool die_with_parent = false);

// Makes this process the one that orphaned descendants are handed to, so that end_descendants
// can still reach a program whose shell has gone.
void adopt_orphans();

// Sends `sig` to every process descended from this one (found in /proc), again to those left
// after a moment, and reaps the ones that become its children; gives up after `patience_ms`.
void end_descendants(int sig, int patience_ms);

// Starts /bin/sh -c COMMAND with its standard input the read end of a new pipe, whose write end
// (closed on exec) is stored in *input_fd. Returns the process id, or -1.
int start_shell_with_input(const char* command, int* input_fd);

// Waits for a child started by start_shell_with_input; the wait status, or -1.
int wait_for_child(int pid);
