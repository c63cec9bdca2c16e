/*
 * Looks up where a read character failed to convert and lets report_error's answer decide whether
 * the run goes on.
 */
#include "engine/io/unconverted.h"

#include <cstdio>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "text/textops.h"
#include "texts.h"

int report_unconverted(const TextReader& file, const char* name) {
  off_t offset = file.unconverted_offset();
  if (offset < 0) return kGoOn;
  // Holds 80 bytes of name and the zero.
  char shown[81];
  cut_copy(shown, sizeof shown, name);
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text,
                texts::kUnconverted, shown, static_cast<int>(file.line_number_at(offset)));
  return report_error(messages_state.message_text);
}
