// The report of an error: the message goes to the error port and, on the console, the operator
// answers the abort prompt.
#include "engine/io/abort_prompt.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/keys.h"
#include "engine/io/port_state.h"
#include "platform/console.h"
#include "text/textops.h"
#include "texts.h"

namespace {

ErrorAnswer installed_answer = nullptr;  // nullptr: the operator answers at the prompt

}  // namespace

void set_error_answer(ErrorAnswer answer) {
  installed_answer = answer;
}

int report_error(const char* text) {
  if (installed_answer != nullptr) return installed_answer(text);
  if (write_port_message(messages_state.error_port_name, text) == kEndRun) return kEndRun;
  if (std::strcmp(messages_state.error_port_name, kConsolePort) != 0) return kEndRun;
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
  cut_copy(messages_state.message_text, sizeof messages_state.message_text, text);
  return report_error(messages_state.message_text);
}
