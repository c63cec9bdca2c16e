// The port names and the open print and echo ports, the message text, and the writes that need no
// report of an error: console messages and a message written to a port of its own.
#pragma once
#include <cstdint>

#include "engine/common.h"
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
  int print_capture;      // a preview: the print port opens on this descriptor + 1 (0: by name)
};
extern MessagesState messages_state;

void show_message(const char* text);  // to the console unless /M
// Opens port_name, writes text and closes it again (after flushing the open ports). A port that
// cannot be opened is said on the console, with a bell. Result 0 or -1.
int write_port_message(const char* port_name, const char* text);

// Ports may name the same printer or file: what the print and echo ports have gathered goes out
// before another port opens or a program runs.
void flush_ports();
// True once a write failed on a port or a hand-off file in this run.
bool output_lost();
// True while the print port is open on the console.
bool print_port_on_console();

// The print port name back to PRN, the error and echo port names to CON.
void install_port_defaults();
// Closes both ports and puts every member back as a new run finds it: the print port name PRN,
// the error and echo port names CON, every other member zero.
void reset_messages_state();
