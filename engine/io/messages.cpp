// Opening and closing the print and echo ports.
#include "engine/io/messages.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common.h"
#include "platform/console.h"
#include "text/textops.h"
#include "texts.h"

// Sets the flag before reporting, so output_lost() holds whatever answer the report brings back.
int report_lost_output(const char* format, const char* name) {
  messages_state.lost = true;
  return report_errorf(format, name);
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

int open_print_port() {
  flush_ports();
  // A preview prints into the pipe it was given, whatever the definition names.
  const bool opened =
      messages_state.print_capture > 0
          ? messages_state.print_port.open_descriptor(messages_state.print_capture - 1)
          : messages_state.print_port.open(messages_state.print_port_name);
  if (!opened) {
    // "|" alone would discard the job: the setting is named, and the run is no success.
    const char* setting = std::getenv("MOK_PRINTER");
    if (printer_command_missing() && is_printer_name(messages_state.print_port_name))
      return report_lost_output(texts::kPrinterCommandMissing, setting);
    return report_errorf(texts::kPortOpenFailed, messages_state.print_port_name);
  }
  cut_copy(messages_state.opened_print_name, sizeof messages_state.opened_print_name,
           messages_state.print_port_name);
  messages_state.print_on_console = messages_state.print_capture == 0 &&
                                    is_device_name(messages_state.print_port_name) &&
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
