// The port names, the open ports and the writes that need no report of an error.
#include "engine/io/port_state.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "texts.h"

// Holds the state the port code shares and does the writes that never prompt. report_error relies
// on write_port_message, so an open failure goes straight to the console: calling report_error for
// it would retry the same port without end.
MessagesState messages_state;

bool output_lost() {
  return messages_state.lost;
}

bool print_port_on_console() {
  // close_print_port leaves print_on_console set, so the flag counts only while the port is open.
  return messages_state.print_port.is_open() && messages_state.print_on_console;
}

void show_message(const char* text) {
  if (messages_state.messages_off == 0) console_puts(text);
}

void flush_ports() {
  messages_state.print_port.flush();
  messages_state.echo_port.flush();
}

int write_port_message(const char* port_name, const char* text) {
  flush_ports();
  TextWriter port;
  if (!port.open(port_name)) {
    // Formatted apart because text may be message_text itself, as report_errorf passes it;
    // console_puts then shows it even under /M.
    char fallback[kMessageSize];
    std::snprintf(fallback, sizeof fallback, texts::kPortOpenFailedBell, port_name, kBel);
    console_puts(fallback);
    return kEndRun;
  }
  port.puts(text);
  port.close();
  return kGoOn;
}

void install_port_defaults() {
  std::strcpy(messages_state.print_port_name, kDefaultPrintPort);
  std::strcpy(messages_state.error_port_name, kConsolePort);
  std::strcpy(messages_state.echo_port_name, kConsolePort);
}

void reset_messages_state() {
  messages_state.print_port.close();
  messages_state.echo_port.close();
  install_port_defaults();
  messages_state.opened_print_name[0] = 0;
  messages_state.opened_echo_name[0] = 0;
  messages_state.message_text[0] = 0;
  messages_state.messages_off = 0;
  messages_state.ports_fixed = 0;
  messages_state.lost = false;
  messages_state.print_on_console = false;
  messages_state.print_capture = 0;
}
