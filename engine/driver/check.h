// The check run (mok --check FILE...): definition files read by the engine's own reader, compiler
// and parsers with nothing printed, no program run, no key read and no hand-off file written;
// every problem met is reported as FILE:LINE: text on the console.
#pragma once

// True for the engine command line "mok_ovl MARKER --check ...".
bool is_check_command(int argc, char** argv);
// Checks each file as a run of its own. Result: the exit status, 0 when no problem was found, 1
// when one was, 2 on a usage error.
int run_check(int count, char** files);
