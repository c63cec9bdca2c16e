// Console messages and the print and echo ports.
#include "engine/io/messages.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "platform/console.h"
#include "text/textops.h"
#include "texts.h"

MessagesState messages_state;

// Sets the flag before reporting, so output_lost() holds whatever answer the report brings back.
int report_lost_output(const char* format, const char* name) {
  messages_state.lost = true;
  return report_errorf(format, name);
}

bool output_lost() {
  return messages_state.lost;
}

// Both tests are needed: close_print_port leaves print_on_console as it was, so the flag can still
// be true after the port has closed.
bool print_port_on_console() {
  return messages_state.print_port.is_open() && messages_state.print_on_console;
}

namespace {

// A failed write is reported under the name the port was opened with.
int close_echo_stream() {
  if (!messages_state.echo_port.is_open()) return kGoOn;
  if (messages_state.echo_port.close()) return kGoOn;
  // By the time close_echo_port_checked gets here it has already put echo_port_name back to CON,
  // so only the opened name still tells which port failed.
  return report_lost_output(texts::kEchoPortWriteFailed, messages_state.opened_echo_name);
}

}  // namespace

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
    // The failure text has a buffer of its own, so whatever message_text holds is not overwritten;
    // a text that is too long is cut to fit.
    char fallback[kMessageSize];
    std::snprintf(fallback, sizeof fallback, texts::kPortOpenFailedBell, port_name, kBel);
    console_puts(fallback);
    return kEndRun;
  }
  port.puts(text);
  port.close();
  return kGoOn;
}

int open_print_port() {
  flush_ports();
  // A failed open returns before the lines below, so opened_print_name and print_on_console keep
  // their earlier values.
  if (!messages_state.print_port.open(messages_state.print_port_name)) {
    return report_errorf(texts::kPortOpenFailed, messages_state.print_port_name);
  }
  cut_copy(messages_state.opened_print_name, sizeof messages_state.opened_print_name,
           messages_state.print_port_name);
  // Case is ignored, so "con" counts as the console just as "CON" does.
  messages_state.print_on_console = is_device_name(messages_state.print_port_name) &&
                                    strcasecmp(messages_state.print_port_name, kConsolePort) == 0;
  return kGoOn;
}

int close_print_port() {
  if (!messages_state.print_port.is_open()) return kGoOn;
  if (messages_state.print_port.close()) return kGoOn;
  return report_lost_output(texts::kPortWriteFailed, messages_state.opened_print_name);
}

int open_echo_port() {
  flush_ports();
  // Uses close_echo_stream because close_echo_port_checked would overwrite the new echo_port_name
  // with CON before it is opened. Output lost on the old port stops the change only when the
  // report answers kEndRun.
  if (messages_state.echo_port.is_open() && close_echo_stream() == kEndRun) return kEndRun;
  if (!messages_state.echo_port.open(messages_state.echo_port_name)) {
    return report_errorf(texts::kEchoPortOpenFailed, messages_state.echo_port_name);
  }
  cut_copy(messages_state.opened_echo_name, sizeof messages_state.opened_echo_name,
           messages_state.echo_port_name);
  return kGoOn;
}

void close_echo_port() {
  // No caller here can act on the answer; the lost output still keeps the run from ending as a
  // success.
  close_echo_port_checked();
}

int close_echo_port_checked() {
  // The name goes back to CON even when no echo port is open or the close fails.
  std::strcpy(messages_state.echo_port_name, kConsolePort);
  return close_echo_stream();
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
}
