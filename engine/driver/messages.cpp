// Console messages, the print and echo ports, and the error report with its abort prompt.
#include "engine/driver/messages.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/diagnostics.h"
#include "engine/driver/startup.h"
#include "engine/memory/page_sets.h"
#include "engine/print/compose.h"
#include "engine/script/textops.h"
#include "platform/console.h"
#include "texts.h"

char print_port_name[81] = "PRN";
char error_port_name[81] = "CON";
char echo_port_name[81] = "CON";
char message_text[256];
TextWriter print_port;
TextWriter echo_port;

namespace {

constexpr int kPageImageBytes = kLayoutLines * kLayoutSlots * kLineSize;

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

int report_error(const char* text) {
  // A check run notes the message and goes on, as the operator's Continue would.
  if (diagnostics_on()) {
    report_problem(Problem::kEngineMessage, text, 0);
    return kGoOn;
  }
  if (write_port_message(error_port_name, text) == kEndRun) return kEndRun;
  if (std::strcmp(error_port_name, "CON") != 0) return kEndRun;
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, texts::kAbortPrompt, kBel);
  for (;;) {
    console_puts(prompt);
    int key = read_key();
    if (key == -1 || key == 'A' || key == 'a') return kEndRun;
    if (key == 'C' || key == 'c') return kGoOn;
  }
}

int report_errorf(const char* format, ...) {
  // Formatted apart first (an argument may itself be the message text), then cut to the message
  // text without splitting a double-byte character.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  cut_copy(message_text, sizeof message_text, text);
  return report_error(message_text);
}

int open_print_port() {
  flush_ports();
  if (print_port.is_open()) {
    int answer = close_print_port();
    down_count = 0;
    across_count = 0;
    if (answer == kEndRun) return kEndRun;
  } else {
    across_count = 0;
  }
  if (!print_port.open(print_port_name)) {
    return report_errorf(texts::kPortOpenFailed, print_port_name);
  }
  cut_copy(opened_print_name, sizeof opened_print_name, print_port_name);
  print_on_console = is_device_name(print_port_name) && strcasecmp(print_port_name, "CON") == 0;
  select_page_set(0);
  if (prn_line != nullptr) std::memset(prn_line, ' ', kPageImageBytes);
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
  lost = false;
  print_on_console = false;
}
