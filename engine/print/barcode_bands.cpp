// Barcodes of a label line, printed in 16-dot graphics bands with a text line under the last one.
#include "engine/print/barcode_bands.h"

#include <cstdint>
#include <cstring>

#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/print/band_bytes.h"
#include "engine/print/barcode/barcode.h"
#include "engine/print/barcode/code39.h"
#include "engine/print/barcode/ean.h"
#include "engine/print/compose.h"
#include "engine/print/page_output.h"
#include "platform/build_options.h"
#include "text/textops.h"

BarcodeBandsState barcode_bands_state;

void reset_barcode_bands_state() {
  std::memset(&barcode_bands_state, 0, sizeof barcode_bands_state);
}

namespace {

constexpr int kBandHeight = 16;
constexpr int kBandFeed = 12;

void forget_splits() {
  barcode_bands_state.split_valid = false;
  for (DrawnSlot& d : barcode_bands_state.drawn) d.valid = false;
}

// Length of a slot line's text, or -1 when it has no terminator in the line and is not kept.
int kept_length(const char* text) {
  size_t n = strnlen(text, kLineSize);
  return n < kLineSize ? static_cast<int>(n) : -1;
}

bool is_barcode(int type) {
  return type >= kItemEan8 && type <= kItemCode39;
}

int kind_of(int type) {
  switch (type) {
    case kItemCode39:
      return kBarcodeCode39;
    case kItemCodabar:
      return kBarcodeCodabar;
    default:
      return kBarcodeEan;
  }
}

// Splits the slot line's values into prn_data, unless they are there from the last split.
int split_values(int line, int slot) {
  const char* text = prn_line[line][slot];
  if (barcode_bands_state.split_valid && std::strcmp(text, barcode_bands_state.split_text) == 0)
    return barcode_bands_state.split_count;
  barcode_bands_state.split_count = split_fields(text, prn_data);
  int length = kept_length(text);
  barcode_bands_state.split_valid = length >= 0;
  if (barcode_bands_state.split_valid)
    std::memcpy(barcode_bands_state.split_text, text, static_cast<size_t>(length) + 1);
  return barcode_bands_state.split_count;
}

// Value v of the last split, prepared as the bars or the text line show it.
char* prepared_value(int v, int type) {
  cut_copy(barcode_bands_state.value_text, sizeof barcode_bands_state.value_text, prn_data[v]);
  if (type == kItemCode39) code39_text(barcode_bands_state.value_text);
  return barcode_bands_state.value_text;
}

// Fills the bar area of a slot with the row's values; returns the end byte of the last value.
int draw_slot(int line, int slot, const LayoutItem& item) {
  const char* text = prn_line[line][slot];
  DrawnSlot& d = barcode_bands_state.drawn[slot];
  if (d.valid && d.type == item.type && d.size == item.size && d.column == item.column &&
      std::strcmp(text, d.text) == 0) {
    split_values(line, slot);  // prn_data as drawing leaves it
    return d.end;
  }
  unsigned char* bars = barcode_bands_state.bar_area[slot];
  std::memset(bars, 0, kBarAreaBytes);
  int count = split_values(line, slot);
  int end = 0;
  for (int v = 0; v < count; ++v) {
    char* value = prepared_value(v, item.type);
    if (item.type == kItemEan13) add_ean13_check_digit(value);
    unsigned char pattern[kPatternBytes];
    int m = encode_barcode(kind_of(item.type), value, pattern, item.size);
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

// One graphics band of `end` bytes of the bar area, each module a dot column.
void send_band(const unsigned char* bars, int end, uint16_t mask) {
  graphic_columns = static_cast<int16_t>(8 * end);
  send_printer_code(kCodeGraphics);
  send_band_bytes(bars, end, mask);
  messages_state.print_port.put('\r');
}

// Copies a value into the text line from `column` on; characters outside the line are dropped,
// a double-byte character whole. Returns false when the value has no byte that can start a
// double-byte character.
bool place_text(const char* value, int column) {
  if constexpr (!kReferenceBuild) {
    // A value of single bytes, the usual one, goes in at once as far as the line reaches.
    int n = 0;
    bool starts = false;
    for (; value[n] != 0; ++n)
      starts = starts || is_lead_byte(static_cast<unsigned char>(value[n]));
    if (!starts) {
      int from = column < 0 ? -column : 0;
      int to = column + n > kTextColumns ? kTextColumns - column : n;
      if (to > from)
        std::memcpy(barcode_bands_state.text_line + (column + from), value + from,
                    static_cast<size_t>(to - from));
      return n > 0 && column + n > kTextColumns;
    }
  }
  bool lead = false;
  for (int i = 0; value[i] != 0;) {
    const bool starts = is_lead_byte(static_cast<unsigned char>(value[i]));
    lead = lead || starts;
    int width = starts && value[i + 1] != 0 ? 2 : 1;
    int at = column + i;
    if (at + width > kTextColumns) return true;
    if (at >= 0)
      std::memcpy(barcode_bands_state.text_line + at, value + i, static_cast<size_t>(width));
    i += width;
  }
  return lead;
}

// Cuts the text line at `end`, never inside a double-byte character; `single` when every byte of
// the line is known to be a character of its own.
void cut_text_line(int end, bool single) {
  if (end < 0) end = 0;
  if (end > kTextColumns) end = kTextColumns;
  if (!kReferenceBuild && single) {
    barcode_bands_state.text_line[end] = 0;
    return;
  }
  int i = 0;
  while (i < end) {
    int width = is_lead_byte(static_cast<unsigned char>(barcode_bands_state.text_line[i])) ? 2 : 1;
    if (i + width > end) break;
    i += width;
  }
  barcode_bands_state.text_line[i] = 0;
}

void send_text_line(int line, int slot, const LayoutItem& item) {
  std::memset(barcode_bands_state.text_line, ' ', kTextColumns);
  bool single = true;  // the line holds spaces and single-byte characters only
  int count = split_values(line, slot);
  int end = 0;
  for (int v = 0; v < count; ++v) {
    const char* value = prepared_value(v, item.type);
    // Only a centred barcode needs its width to place the text.
    int m = 0;
    if (item.column == kCentred) {
      unsigned char pattern[kPatternBytes];
      m = encode_barcode(kind_of(item.type), value, pattern, item.size);
    }
    int column = barcode_column(slot, line, v, m);
    if (place_text(value, column)) single = false;
    end = column + static_cast<int>(std::strlen(value));
  }
  cut_text_line(end, single);
  messages_state.print_port.puts(barcode_bands_state.text_line);
  messages_state.print_port.put('\r');
}

uint16_t dot_mask(int dots) {
  if (dots <= 0) return 0;
  if (dots >= kBandHeight) return 0xFFFF;
  return static_cast<uint16_t>((1u << dots) - 1);
}

}  // namespace

void hold_barcode_row(bool held) {
  barcode_bands_state.row_held = held;
  forget_splits();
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

int print_barcode_row(int line) {
  if (printer_codes_state.p_code[kCodeGraphics].count <= 0) return 0;
  if (line < 0 || line >= kLayoutLines) return 0;
  const LayoutLine& layout = l_def[line];
  const int pitch = page_format_state.page_format[kLinePitch];
  // The slot lines do not change between bands: each slot's bars are drawn once.
  if (!barcode_bands_state.row_held) forget_splits();
  // The barcode slots of the line, in slot order; the others take no part below.
  int barcodes[kLayoutSlots];
  int barcode_count = 0;
  for (int slot = 0; slot < kLayoutSlots; ++slot) barcode_bands_state.bar_drawn[slot] = false;
  if constexpr (kReferenceBuild) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      if (is_barcode(layout.item[slot].type)) barcodes[barcode_count++] = slot;
    }
  } else {
    const UsedItems& items = used_items();
    for (int i = items.first[line]; i < items.first[line + 1]; ++i) {
      const int slot = items.at[i].slot;
      if (is_barcode(layout.item[slot].type)) barcodes[barcode_count++] = slot;
    }
  }
  for (int b = 0; b < barcode_count; ++b) {
    const int slot = barcodes[b];
    const LayoutItem& item = layout.item[slot];
    char* text = slot_line_ready(line, slot);
    trim_slot_line_before(text, known_blank_from(line, slot));
    if (text[0] == 0) continue;
    barcode_bands_state.bar_end[slot] = draw_slot(line, slot, item);
    barcode_bands_state.bar_drawn[slot] = true;
  }
  int found = 0;
  // The paper never moves back: a band whose feed would be negative feeds 0, and the text line
  // that follows gives up what that band could not take back.
  int owed = 0;
  for (int band = 0;; ++band) {
    const int top = kBandFeed * band;
    int feed = graphic_line_feed;
    for (int b = 0; b < barcode_count; ++b) {
      const int slot = barcodes[b];
      if (!barcode_bands_state.bar_drawn[slot]) continue;
      const LayoutItem& item = layout.item[slot];
      found = 1;
      const int t = item.role == kRoleLastOverText ? 2 : 1;
      printer_codes_state.p_code[kCodeGraphicFeed] = printer_codes_state.p_code[kCodeLinePitch];
      int dots;
      if (top < pitch - kBandFeed * t) {
        feed = kBandFeed;
        dots = kBandHeight;
      } else {
        feed = pitch - top;
        if (t == 2) {
          feed -= kBandHeight;
          dots = feed;
        } else {
          dots = feed + (item.role == kRoleBars || item.role == kRoleBarsOverText ? 4 : 0);
        }
      }
      send_band(barcode_bands_state.bar_area[slot], barcode_bands_state.bar_end[slot],
                dot_mask(dots));
    }
    const bool last = top >= pitch - kBandFeed;
    if (last) {
      for (int b = 0; b < barcode_count; ++b) {
        const int slot = barcodes[b];
        const LayoutItem& item = layout.item[slot];
        if (item.role != kRoleLastOverText) continue;
        feed = kBandHeight - owed;
        send_text_line(line, slot, item);
      }
    }
    if (feed < 0) {
      owed -= feed;
      feed = 0;
    }
    graphic_line_feed = static_cast<int16_t>(feed);
    send_printer_code(kCodeGraphicFeed);
    if (found) messages_state.print_port.put('\n');
    if (last) break;
  }
  send_printer_code(kCodeLinePitch);
  return found;
}
