#include "engine/script/report.h"

#include <cstdio>
#include <cstring>

#include "engine/io/messages.h"
#include "text/textops.h"

int report_with_text(const char* format, const char* text) {
  // The format's own bytes, less its %s, leave this much room for the text.
  size_t fixed = std::strlen(format) - 2;
  size_t room =
      sizeof messages_state.message_text > fixed ? sizeof messages_state.message_text - fixed : 1;
  char cut[sizeof messages_state.message_text];
  cut_copy(cut, room, text);
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text, format, cut);
  return report_error(messages_state.message_text);
}
