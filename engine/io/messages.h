// Console messages and the output ports; with them the report of an error.
#pragma once
#include <cstdint>

#include "engine/io/abort_prompt.h"
#include "platform/textstream.h"

extern char print_port_name[81];
extern char error_port_name[81];
extern char echo_port_name[81];
extern char message_text[256];  // every message is formatted here first
extern int16_t messages_off;    // /M: progress messages are not shown
extern int16_t ports_fixed;     // /P or /E given: the page format keeps its hands off the ports
extern TextWriter print_port;
extern TextWriter echo_port;

void show_message(const char* text);  // to the console unless /M
// Opens port_name, writes text and closes it again (after flushing the open ports). A port that
// cannot be opened is said on the console, with a bell. Result 0 or -1.
int write_port_message(const char* port_name, const char* text);

// Ports may name the same printer or file: what the print and echo ports have gathered goes out
// before another port opens or a program runs.
void flush_ports();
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
bool output_lost();
// True while the print port is open on the console.
bool print_port_on_console();

// Closes both ports and sets every port name, flag and text of this module to its start value.
void reset_messages();
