#include "engine/io/unconverted.h"

#include <cstdio>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "text/textops.h"
#include "texts.h"

int report_unconverted(const TextReader& file, const char* name) {
  off_t offset = file.unconverted_offset();
  if (offset < 0) return kGoOn;
  char shown[81];
  cut_copy(shown, sizeof shown, name);
  // The character as U+XXXX, or the bytes that are no UTF-8 in hexadecimal.
  const TextReader::Unconverted& what = file.unconverted();
  char character[32];
  if (what.code_point >= 0) {
    std::snprintf(character, sizeof character, "U+%04X", static_cast<unsigned>(what.code_point));
  } else {
    int at = std::snprintf(character, sizeof character, "%s", texts::kBytesWord);
    for (int i = 0; i < what.length && i < 4 && at > 0 && at < 24; ++i)
      at += std::snprintf(character + at, sizeof character - static_cast<size_t>(at), " %02X",
                          what.bytes[i]);
  }
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text,
                texts::kUnconverted, shown, static_cast<int>(file.line_number_at(offset)),
                static_cast<int>(what.column), character, "UTF-8");
  return report_error(messages_state.message_text);
}
