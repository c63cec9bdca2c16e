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
int write_port_message(const char* port_name, const char* text);

// Ports may name the same printer or file: what the print and echo ports have gathered goes out
// before another port opens or a program runs.
void flush_ports();
// Opens the print port under print_port_name (a closed port only; the caller closes an open one).
// Result 0, or the answer of the report of a port that cannot be opened.
int open_print_port();
int open_echo_port();
void close_echo_port();
// Close the port; a write that failed while it was open is reported here. Result 0, or the answer
// of the report.
int close_print_port();
int close_echo_port_checked();
// Reports a write that failed on a port or a hand-off file (format with one %s, the name); the
// answer of the report. output_lost() is true from then on in this run.
int report_lost_output(const char* format, const char* name);
bool output_lost();
// True while the print port is open on the console.
bool print_port_on_console();

void reset_messages();
