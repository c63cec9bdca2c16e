// Opening and closing the output ports, with the report of a port that fails; the port state
// and the report of an error come with this header.
#pragma once
#include "engine/io/abort_prompt.h"
#include "engine/io/port_state.h"

// Opens the print port under print_port_name (a closed port only; the caller closes an open one).
// Result 0, or the answer of the report of a port that cannot be opened.
int open_print_port();
// Opens the echo port under echo_port_name, closing an open one first. Result 0, or the answer
// of the report of a port that cannot be opened or of output lost on the old one.
int open_echo_port();
// close_echo_port_checked for callers that cannot act on the answer; lost output is still
// remembered by output_lost().
void close_echo_port();
// Close the port; a write that failed while it was open is reported here. Result 0, or the answer
// of the report.
int close_print_port();
// As close_print_port for the echo port; echo_port_name goes back to CON.
int close_echo_port_checked();
// Reports a write that failed on a port or a hand-off file (format with one %s, the name); the
// answer of the report. output_lost() is true from then on in this run.
int report_lost_output(const char* format, const char* name);
