// The symbols of a barcode slot line, drawn as modules across the row, and the text line under
// them.
#include "engine/print/page/symbol_row.h"

#include <cstddef>
#include <cstring>

#include "engine/layout/fields.h"
#include "engine/layout/page_format.h"
#include "engine/print/barcode/families.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_dots.h"
#include "text/textops.h"

SymbolRowState symbol_row_state;

void reset_symbol_row_state() {
  // The symbol being drawn is scratch: every draw fills what it reads.
  std::memset(&symbol_row_state, 0, offsetof(SymbolRowState, symbol));
}

namespace {

// Length of a slot line's text, or -1 when it has no terminator in the line and is not kept.
int kept_length(const char* text) {
  size_t n = strnlen(text, kLineSize);
  return n < kLineSize ? static_cast<int>(n) : -1;
}

// Splits the slot line's values into prn_data, unless they are there from the last split.
int split_values(int line, int slot) {
  const char* text = prn_line[line][slot];
  if (symbol_row_state.split_valid && std::strcmp(text, symbol_row_state.split_text) == 0)
    return symbol_row_state.split_count;
  symbol_row_state.split_count = split_fields(text, prn_data);
  int length = kept_length(text);
  symbol_row_state.split_valid = length >= 0;
  if (symbol_row_state.split_valid)
    std::memcpy(symbol_row_state.split_text, text, static_cast<size_t>(length) + 1);
  return symbol_row_state.split_count;
}

// Value v of the last split, prepared as the bars and the text line show it.
char* prepared_value(int v, const SymbolFamily& family) {
  cut_copy(symbol_row_state.value_text, sizeof symbol_row_state.value_text, prn_data[v]);
  if (family.shown != nullptr) family.shown(symbol_row_state.value_text);
  return symbol_row_state.value_text;
}

// Copies a value into the text line from `column` on; characters outside the line are dropped,
// a double-byte character whole. Returns false when the value has no byte that can start a
// double-byte character.
bool place_text(const char* value, int column) {
  // A value of single bytes, the usual one, goes in at once as far as the line reaches.
  int n = 0;
  bool any_lead = false;
  for (; value[n] != 0; ++n)
    any_lead = any_lead || is_lead_byte(static_cast<unsigned char>(value[n]));
  if (!any_lead) {
    int from = column < 0 ? -column : 0;
    int to = column + n > kTextColumns ? kTextColumns - column : n;
    if (to > from)
      std::memcpy(symbol_row_state.text_line + (column + from), value + from,
                  static_cast<size_t>(to - from));
    return n > 0 && column + n > kTextColumns;
  }
  bool lead = false;
  for (int i = 0; value[i] != 0;) {
    const bool starts = is_lead_byte(static_cast<unsigned char>(value[i]));
    lead = lead || starts;
    int width = starts && value[i + 1] != 0 ? 2 : 1;
    int at = column + i;
    if (at + width > kTextColumns) return true;
    if (at >= 0)
      std::memcpy(symbol_row_state.text_line + at, value + i, static_cast<size_t>(width));
    i += width;
  }
  return lead;
}

// Cuts the text line at `end`, never inside a double-byte character; `single` when every byte of
// the line is known to be a character of its own.
void cut_text_line(int end, bool single) {
  if (end < 0) end = 0;
  if (end > kTextColumns) end = kTextColumns;
  if (single) {
    symbol_row_state.text_line[end] = 0;
    return;
  }
  int i = 0;
  while (i < end) {
    int width = is_lead_byte(static_cast<unsigned char>(symbol_row_state.text_line[i])) ? 2 : 1;
    if (i + width > end) break;
    i += width;
  }
  symbol_row_state.text_line[i] = 0;
}

}  // namespace

void forget_symbol_splits() {
  symbol_row_state.split_valid = false;
  for (DrawnSlot& d : symbol_row_state.drawn) d.valid = false;
}

int draw_symbol_slot(int line, int slot, const LayoutItem& item) {
  const char* text = prn_line[line][slot];
  const SymbolFamily& family = *symbol_family(item.type);
  if (family.whole_value) {
    // Stored symbols: nothing is kept in `drawn`, the store keeps the encoding.
    symbol_row_state.drawn[slot].valid = false;
    unsigned char* bars = symbol_row_state.bar_area[slot];
    std::memset(bars, 0, kBarAreaBytes);
    return draw_dot_symbols(line, slot, item, split_values(line, slot), bars);
  }
  DrawnSlot& d = symbol_row_state.drawn[slot];
  if (d.valid && d.type == item.type && d.size == item.size && d.column == item.column &&
      std::strcmp(text, d.text) == 0) {
    split_values(line, slot);  // prn_data as drawing leaves it
    return d.end;
  }
  unsigned char* bars = symbol_row_state.bar_area[slot];
  std::memset(bars, 0, kBarAreaBytes);
  const unsigned char* pattern = symbol_row_state.symbol.bits[0];
  int count = split_values(line, slot);
  int end = 0;
  for (int v = 0; v < count; ++v) {
    char* value = prepared_value(v, family);
    if (family.bars_only != nullptr) family.bars_only(value);
    int m = draw_linear_symbol(family, value, item.size, &symbol_row_state.symbol);
    int x = 2 * barcode_column(slot, line, v, m);
    // The part of the pattern that falls inside the bar area.
    const int from = x < 0 ? -x : 0;
    const int to = x + m > kBarAreaBytes ? kBarAreaBytes - x : m;
    if (to > from) std::memcpy(bars + (x + from), pattern + from, static_cast<size_t>(to - from));
    end = x + m;
  }
  if (end < 0) end = 0;
  if (end > kBarAreaBytes) end = kBarAreaBytes;
  int length = kept_length(text);
  d.valid = length >= 0;
  if (d.valid) {
    d.type = item.type;
    d.size = item.size;
    d.column = item.column;
    d.end = end;
    std::memcpy(d.text, text, static_cast<size_t>(length) + 1);
  }
  return end;
}

const char* symbol_text_line(int line, int slot, const LayoutItem& item) {
  const SymbolFamily& family = *symbol_family(item.type);
  std::memset(symbol_row_state.text_line, ' ', kTextColumns);
  if (family.whole_value) {
    // The values as draw_symbol_slot placed them for this slot.
    cut_text_line(dot_symbol_text(slot, item.type, symbol_row_state.text_line, kTextColumns), true);
    return symbol_row_state.text_line;
  }
  bool single = true;  // the line holds spaces and single-byte characters only
  int count = split_values(line, slot);
  int end = 0;
  for (int v = 0; v < count; ++v) {
    const char* value = prepared_value(v, family);
    // Only a centred barcode needs its width to place the text.
    int m = 0;
    if (item.column == kCentred)
      m = draw_linear_symbol(family, value, item.size, &symbol_row_state.symbol);
    int column = barcode_column(slot, line, v, m);
    if (place_text(value, column)) single = false;
    end = column + static_cast<int>(std::strlen(value));
  }
  cut_text_line(end, single);
  return symbol_row_state.text_line;
}

void hold_barcode_row(bool held) {
  symbol_row_state.row_held = held;
  if (held) next_symbol_row();
  forget_symbol_splits();
}

int barcode_column(int slot, int line, int label_index, int pattern_bytes) {
  if (line < 0 || line >= kLayoutLines || slot < 0 || slot >= kLayoutSlots) return 0;
  const LayoutItem& item = l_def[line].item[slot];
  const int width = page_format_state.page_format[kLabelWidth];
  const int pitch = (width + page_format_state.page_format[kLabelRight]) * label_index +
                    page_format_state.page_format[kLeftMargin];
  if (item.column == kCentred) {
    int c = (width - pattern_bytes / 2) / 2;
    if (c < 0) c = 0;
    return c + pitch;
  }
  return item.column + pitch;
}
