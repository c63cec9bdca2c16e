// mok --check FILE...: the engine run in check mode, without hand-off files.
#pragma once
#include "shared/launch.h"

// Runs the engine at `engine` with the launch marker, --check and the files (argv[2] on), and
// returns its exit status: 0 no problem, 1 problems found, 2 a usage error; 127 when the engine
// could not be started, 1 when it was ended by a signal.
int run_check(const char* engine, int argc, char** argv);
