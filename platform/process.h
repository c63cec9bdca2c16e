// Starting and waiting for child processes.
#pragma once
#include <string>

// The path of an executable regular file found on PATH (a name holding '/' is taken as it is);
// empty when there is none.
std::string find_on_path(const char* name);

// Runs the program to its end with the keyboard's SIGINT and SIGQUIT ignored meanwhile, as the
// child has the terminal. The child starts with the signal dispositions the process had at start
// (SIGPIPE at its default). Returns the wait status, or -1 when the program could not be started.
int run_program(const char* path, char* const argv[]);

// Starts /bin/sh -c COMMAND with its standard input the read end of a new pipe, whose write end
// (closed on exec) is stored in *input_fd. Returns the process id, or -1.
int start_shell_with_input(const char* command, int* input_fd);

// Waits for a child started by start_shell_with_input; the wait status, or -1.
int wait_for_child(int pid);
