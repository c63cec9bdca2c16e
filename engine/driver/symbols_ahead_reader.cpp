// The look-ahead reader of records for the symbol workers.
#include "engine/driver/symbols_ahead_reader.h"

#include <cstring>

#include "engine/common.h"
#include "engine/driver/reader_state.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/print/barcode/families.h"
#include "engine/print/page/symbol_dots.h"
#include "engine/print/page/symbols_ahead.h"
#include "engine/script/labels.h"
#include "platform/textstream.h"

namespace {

constexpr int kWindow = 128;  // lines read ahead of the reader

struct AheadState {
  TextReader file;
  char name[kNameSize];
  bool ended = false;  // the section's end, or the file's, was read ahead
  // Where each line read ahead ends in its file, oldest first (a ring of kWindow).
  int32_t ends[kWindow];
  int first = 0;
  int count = 0;
  int64_t line = 0;  // ordinal of the reader's current line
  uint32_t layout = 0;
  bool symbols = false;  // the layout has libzint items
  char piece[kReadSize];
  char fields[kFieldCount][kFieldSize];
};
AheadState ahead;

bool layout_has_symbols() {
  if (ahead.layout == layout_generation()) return ahead.symbols;
  ahead.layout = layout_generation();
  ahead.symbols = false;
  for (int row = 0; row < kLayoutLines; ++row) {
    for (const LayoutItem& item : l_def[row].item) {
      const SymbolFamily* family = symbol_family(item.type);
      if (family != nullptr && family->whole_value) ahead.symbols = true;
    }
  }
  return ahead.symbols;
}

void restart(const char* file, int32_t at) {
  ahead.file.close();
  ahead.count = 0;
  ahead.first = 0;
  ahead.ended = !ahead.file.open_text(file) || !ahead.file.seek(at);
  std::strncpy(ahead.name, file, kNameSize - 1);
  ahead.name[kNameSize - 1] = 0;
}

// Hands over the values of the libzint items of one record read ahead, as the reader will split
// it: without its line end. A record that refers to variables is left to the reader.
void hand_over(char* record, int64_t ordinal) {
  if (std::strchr(record, '%') != nullptr) return;
  size_t length = std::strlen(record);
  while (length > 0 && (record[length - 1] == '\n' || record[length - 1] == '\r')) --length;
  record[length] = 0;
  split_fields(record, ahead.fields);
  for (int row = 0; row < kLayoutLines; ++row) {
    for (const LayoutItem& item : l_def[row].item) {
      const SymbolFamily* family = symbol_family(item.type);
      if (family == nullptr || !family->whole_value) continue;
      if (item.role == kRoleBars || item.role == kRoleBarsOverText) continue;
      if (item.field < 1 || item.field > kFieldCount) continue;
      const char* value = ahead.fields[item.field - 1];
      const int length = static_cast<int>(strnlen(value, kFieldSize - 1));
      // A value printed before (the same symbol on every label) is taken from the store.
      if (symbol_is_stored(item.type, value, length)) continue;
      encode_ahead(item.type, value, length, ordinal);
    }
  }
}

}  // namespace

void read_symbols_ahead(const char* file) {
  ++ahead.line;
  if (reader_state.section != kSectionPrintData || !layout_has_symbols() ||
      !symbols_ahead_enabled()) {
    if (ahead.file.is_open()) ahead.file.close();
    ahead.count = 0;
    return;
  }
  const int32_t here = labels_state.line_position;
  if (ahead.count > 0 && ahead.ends[ahead.first] == here && std::strcmp(ahead.name, file) == 0) {
    ahead.first = (ahead.first + 1) % kWindow;
    --ahead.count;
  } else if (ahead.count > 0 || !ahead.file.is_open() || std::strcmp(ahead.name, file) != 0 ||
             ahead.file.tell() != here) {
    restart(file, here);
  }
  symbols_ahead_reached(ahead.line);
  while (!ahead.ended && ahead.count < kWindow) {
    const int got = ahead.file.read_line(ahead.piece, kReadSize);
    if (got == 0) {
      ahead.ended = true;
      break;
    }
    ahead.ends[(ahead.first + ahead.count) % kWindow] = ahead.file.tell();
    ++ahead.count;
    char* p = ahead.piece;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '/') {
      ahead.ended = true;  // the section's end, or a directive: the rest is the reader's
      break;
    }
    hand_over(ahead.piece, ahead.line + ahead.count);
  }
}
