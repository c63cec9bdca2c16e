// Console messages and the print and echo ports.
#include "engine/io/messages.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "platform/console.h"
#include "text/textops.h"
#include "texts.h"

char print_port_name[81] = "PRN";
char error_port_name[81] = "CON";
char echo_port_name[81] = "CON";
char message_text[256];
int16_t messages_off;
int16_t ports_fixed;
TextWriter print_port;
TextWriter echo_port;

namespace {

// The names the ports were opened with, for the report of a failed write: the port names may
// change while a port is open.
char opened_print_name[81];
char opened_echo_name[81];
bool lost = false;
bool print_on_console = false;

}  // namespace

int report_lost_output(const char* format, const char* name) {
  lost = true;
  return report_errorf(format, name);
}

bool output_lost() {
  return lost;
}

bool print_port_on_console() {
  return print_port.is_open() && print_on_console;
}

namespace {

// A failed write is reported under the name the port was opened with.
int close_echo_stream() {
  if (!echo_port.is_open()) return kGoOn;
  if (echo_port.close()) return kGoOn;
  return report_lost_output(texts::kEchoPortWriteFailed, opened_echo_name);
}

}  // namespace

void show_message(const char* text) {
  if (messages_off == 0) console_puts(text);
}

void flush_ports() {
  print_port.flush();
  echo_port.flush();
}

int write_port_message(const char* port_name, const char* text) {
  flush_ports();
  TextWriter port;
  if (!port.open(port_name)) {
    char fallback[256];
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
  if (!print_port.open(print_port_name)) {
    return report_errorf(texts::kPortOpenFailed, print_port_name);
  }
  cut_copy(opened_print_name, sizeof opened_print_name, print_port_name);
  print_on_console = is_device_name(print_port_name) && strcasecmp(print_port_name, "CON") == 0;
  return kGoOn;
}

int close_print_port() {
  if (!print_port.is_open()) return kGoOn;
  if (print_port.close()) return kGoOn;
  return report_lost_output(texts::kPortWriteFailed, opened_print_name);
}

int open_echo_port() {
  flush_ports();
  if (echo_port.is_open() && close_echo_stream() == kEndRun) return kEndRun;
  if (!echo_port.open(echo_port_name)) {
    return report_errorf(texts::kEchoPortOpenFailed, echo_port_name);
  }
  cut_copy(opened_echo_name, sizeof opened_echo_name, echo_port_name);
  return kGoOn;
}

void close_echo_port() {
  // No caller here can act on the answer; the lost output still keeps the run from ending as a
  // success.
  close_echo_port_checked();
}

int close_echo_port_checked() {
  std::strcpy(echo_port_name, "CON");
  return close_echo_stream();
}

void reset_messages() {
  print_port.close();
  echo_port.close();
  std::strcpy(print_port_name, "PRN");
  std::strcpy(error_port_name, "CON");
  std::strcpy(echo_port_name, "CON");
  opened_print_name[0] = 0;
  opened_echo_name[0] = 0;
  message_text[0] = 0;
  messages_off = 0;
  ports_fixed = 0;
  lost = false;
  print_on_console = false;
}
