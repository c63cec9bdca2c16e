// The identity of one launcher run, carried by its hand-off files in a file of their own, so that
// files left by a run that is gone are known for what they are.
#pragma once
#include <string>

// A new identity for this process's run: its process id, a dash and 16 random hex digits.
std::string new_run_identity();

// The process id at the start of an identity ("123-..."); 0 when the text holds none.
int run_identity_pid(const std::string& identity);

// The first line of the run file (this user's own regular file, see private_file.h), without its
// line end; empty when there is no such file or it holds nothing.
std::string read_run_file(const char* name);

// True when the run file names exactly `identity` (not empty).
bool run_file_names(const char* name, const char* identity);

// Writes the identity as the whole of a new private file; false when it could not be written.
bool write_run_file(const char* name, const char* identity);

// True when the process of that id exists (the run it started may still be going).
bool process_alive(int pid);
