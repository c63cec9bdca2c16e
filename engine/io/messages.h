// Console messages and the output ports; with them the report of an error.
#pragma once
#include <cstdint>

#include "engine/common.h"
#include "engine/io/abort_prompt.h"
#include "platform/textstream.h"

constexpr int kMessageSize = 256;  // a formatted message and its zero
constexpr char kDefaultPrintPort[] = "PRN";
constexpr char kConsolePort[] = "CON";  // the error and echo ports start on the console

struct MessagesState {
  char print_port_name[kNameSize] = {'P', 'R', 'N'};
  char error_port_name[kNameSize] = {'C', 'O', 'N'};
  char echo_port_name[kNameSize] = {'C', 'O', 'N'};
  char message_text[kMessageSize];  // every message is formatted here first
  int16_t messages_off;             // /M: progress messages are not shown
  int16_t ports_fixed;              // /P or /E given: the page format keeps its hands off the ports
  TextWriter print_port;
  TextWriter echo_port;
  // The names the ports were opened with, for the report of a failed write: the port names may
  // change while a port is open.
  char opened_print_name[kNameSize];
  char opened_echo_name[kNameSize];
  bool lost;              // a write failed on a port or a hand-off file in this run
  bool print_on_console;  // the print port is open on CON
};
extern MessagesState messages_state;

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

// The print port name back to PRN, the error and echo port names to CON.
void install_port_defaults();
// Closes both ports and puts every member back as a new run finds it: the print port name PRN,
// the error and echo port names CON, every other member zero.
void reset_messages_state();
