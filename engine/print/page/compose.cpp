// Label composition: records into the page image of the current row.
#include "engine/print/page/compose.h"

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/layout/fields.h"
#include "engine/layout/item_words.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/memory/page_sets.h"
#include "engine/print/barcode/families.h"
#include "engine/print/page/code_facts.h"
#include "engine/print/page/digit_grouping.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_faults.h"
#include "text/decimal.h"
#include "text/textops.h"

ComposeHooks compose_hooks;

namespace {

constexpr int kColumnLimit = 1 << 20;  // any column past the slot line is as good

// Length of a text cut to at most `max` bytes without splitting a double-byte character.
int safe_length(const char* text, int length, int max) {
  if (max <= 0) return 0;
  if (length <= max) return length;
  int i = 0;
  while (i < max) {
    int step = is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < length ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

// Copy count of the current record.
int copy_count() {
  if (label_format_state.copies_selector > 0) {
    if (label_format_state.copies_selector > kFieldCount) return 0;
    return decimal16(prn_data[label_format_state.copies_selector - 1]);
  }
  if (label_format_state.copies_selector < 0) return -label_format_state.copies_selector;
  return 1;
}

// A slot that holds an item.
struct Place {
  int8_t line;
  int8_t slot;
  int16_t length;  // of the item's text, once cut to the label width
  int8_t leading_length;
  int8_t trailing_length;
  // The item's text: its entry in prn_chr, or the field itself when nothing is added to it.
  const char* text;
};

// An item shown as its field stands, once cut: no digit grouping, no start and stop characters.
bool shows_field_as_it_is(const LayoutItem& item) {
  if (item.field < 1 || item.field > kFieldCount || item.grouping != 0) return false;
  const SymbolFamily* family = symbol_family(item.type);
  return family == nullptr || family->frame == nullptr;
}

// Builds the text of one item in prn_chr: its field, grouped and framed as the item says, cut to
// `cut` bytes (the field taken no longer than that when nothing is added to it, since cutting
// twice cuts to the shorter limit). Returns its length.
int fill_item_text(int line, int slot, int cut) {
  const LayoutItem& item = l_def[line].item[slot];
  char* text = prn_chr[line][slot];
  text[0] = 0;
  const bool word = is_word_field(item.field);
  if (item.field < 1 && !word) return 0;
  const SymbolFamily* family = symbol_family(item.type);
  const char* frame = family != nullptr ? family->frame : nullptr;
  const bool grows = item.grouping != 0 || frame != nullptr;
  size_t length = 0;
  if (item.field <= kFieldCount) {
    size_t size = kLineSize;
    if (!grows && static_cast<size_t>(cut) + 1 < size) size = static_cast<size_t>(cut) + 1;
    if (word) {
      char shown[kLineSize];
      format_word_field(item.field, shown, sizeof shown);
      length = cut_copy(text, size, shown);
    } else {
      length = cut_copy(text, size, prn_data[item.field - 1]);
    }
  }
  if (!grows) return static_cast<int>(length);
  if (item.grouping != 0) length = static_cast<size_t>(group_digits(text, kLineSize));
  if (frame == nullptr) {
    // Grouped only: the length is known.
    if (length > static_cast<size_t>(cut)) {
      length = cut_length(text, static_cast<size_t>(cut));
      text[length] = 0;
    }
    return static_cast<int>(length);
  }
  char framed[kLineSize];
  const int kept = safe_length(text, static_cast<int>(std::strlen(text)), kLineSize - 3);
  std::snprintf(framed, sizeof framed, "%s%.*s%s", frame, kept, text, frame);
  std::memcpy(text, framed, std::strlen(framed) + 1);
  cut_text(text, static_cast<size_t>(cut));
  return static_cast<int>(std::strlen(text));
}

// Builds the texts of the current record's items in prn_chr and lists their slots; a slot
// without an item is never read, so its entry is left as it is. Each text is cut to `cut` bytes.
int fill_field_texts(Place* places, int cut) {
  int used = 0;
  // A field shown as it stands is placed from prn_data: its cut is only a length.
  const UsedItems& items = used_items();
  const size_t limit = cut < kSlotLimit ? static_cast<size_t>(cut) : kSlotLimit;
  // A barcode takes a slot on each line of its height, all of the same field.
  int last_field = 0;
  int16_t last_length = 0;
  for (int i = 0; i < items.count; ++i) {
    const UsedSlot& at = items.at[i];
    const LayoutItem& item = l_def[at.line].item[at.slot];
    Place& place = places[used++];
    place = {at.line, at.slot, 0, at.leading_length, at.trailing_length, nullptr};
    const SymbolFamily* family = symbol_family(item.type);
    if (family != nullptr && family->whole_value) {
      // A symbol's value is never cut to the label width: a cut value would be another symbol.
      place.text = item.field >= 1 && item.field <= kFieldCount ? prn_data[item.field - 1] : "";
      place.length = static_cast<int16_t>(cut_length(place.text, kSlotLimit));
    } else if (shows_field_as_it_is(item)) {
      place.text = prn_data[item.field - 1];
      if (item.field != last_field) {
        last_field = item.field;
        last_length = static_cast<int16_t>(cut_length(place.text, limit));
      }
      place.length = last_length;
    } else {
      place.text = prn_chr[at.line][at.slot];
      place.length = static_cast<int16_t>(fill_item_text(at.line, at.slot, cut));
    }
  }
  return used;
}

// Texts placed from prn_data copied into prn_chr, as the printing of a row splits its barcode
// values into prn_data.
void keep_field_texts(Place* places, int used) {
  for (int i = 0; i < used; ++i) {
    char* kept = prn_chr[places[i].line][places[i].slot];
    if (places[i].text == kept) continue;
    std::memcpy(kept, places[i].text, static_cast<size_t>(places[i].length));
    kept[places[i].length] = 0;
    places[i].text = kept;
  }
}

// The first column of label `label_index` of the row. 64 bits: widths, gaps and counts of 16 bits
// may multiply past the range of int.
int64_t label_pitch(int label_index) {
  const int64_t width = page_format_state.page_format[kLabelWidth];
  return (width + page_format_state.page_format[kLabelRight]) * label_index +
         page_format_state.page_format[kLeftMargin];
}

// The column of a text item of `len` bytes on the label whose first column is `pitch`.
int column_at(const LayoutItem& item, int len, int64_t pitch) {
  const int64_t width = page_format_state.page_format[kLabelWidth];
  int64_t x;
  if (item.column == kCentred) {
    int64_t free_width = item.size == kSizeWide ? width - 2 * len : width - len;
    int64_t half = free_width / 2;
    if (half > 0) --half;
    x = half + pitch;
  } else {
    x = item.column + pitch;
  }
  if (item.size == kSizeReduced) {
    if (reduced_by_graphics()) {
      x = x * 24 / 16;
    } else if (printer_codes_state.p_code[kCodeReducedOn].count > 0) {
      x = 2 * x;
    }
  } else if (item.size == kSizeWide) {
    if (printer_codes_state.p_code[kCodeWideOn].count > 0) x = x / 2;
  }
  if (x < 0) return 0;
  return x > kColumnLimit ? kColumnLimit : static_cast<int>(x);
}

void write_slot(char* slot_line, int at, const char* text, int length) {
  if (length <= 0 || at >= kSlotLimit) return;
  if (at + length > kSlotLimit) length = kSlotLimit - at;
  std::memcpy(slot_line + at, text, static_cast<size_t>(length));
}

// Writes a text item into its slot line on the label whose first column is `pitch`.
void place_text(const Place& place, const LayoutItem& item, int64_t pitch, int len) {
  const int line = place.line;
  const int slot = place.slot;
  const char* text = place.text;
  const int plen = place.leading_length;
  const int slen = place.trailing_length;
  if (len == 0 && plen == 0 && slen == 0) return;
  int x = column_at(item, len, pitch);
  if (len + plen + slen + x > kSlotLimit) {
    int room = kSlotLimit - 1 - x - plen - slen;
    len = safe_length(text, len, room);
    if (len < 1) return;
  }
  char* slot_line = slot_line_ready(line, slot);
  write_slot(slot_line, x, item.leading, plen);
  write_slot(slot_line, x + plen, text, len);
  write_slot(slot_line, x + plen + len, item.trailing, slen);
  mark_slot_end(line, slot,
                x + plen + len + slen < kSlotLimit ? x + plen + len + slen : kSlotLimit);
}

// Appends the label's value, and its comma, to the row's list in the slot line.
void place_barcode_value(const Place& place, const LayoutItem& item, int len) {
  const int line = place.line;
  const int slot = place.slot;
  const char* text = place.text;
  char* slot_line = slot_line_ready(line, slot);
  // After the last byte that is not a space, searched from where the line is known to be blank.
  int p = kSlotLimit;
  if (compose_state.ends_known) p = compose_state.slot_end[line][slot] - 1;
  p = last_non_space(slot_line, p);
  int at = p + 1;
  // A value that does not fit keeps its place in the list with its comma alone.
  if (at + len + 1 > kSlotLimit) {
    const SymbolFamily* family = symbol_family(item.type);
    if (len > 0 && family->whole_value && item.role != kRoleBars && item.role != kRoleBarsOverText)
      report_symbol_left_out(across_count, item.field, item_word(item.type), text,
                             "the values of the row's labels exceed the 408 bytes of a slot line");
    len = 0;
  }
  if (at + 1 > kSlotLimit) return;
  std::memcpy(slot_line + at, text, static_cast<size_t>(len));
  slot_line[at + len] = ',';
  mark_slot_end(line, slot, at + len + 1);
}

// The serial number of the label about to be placed, in the texts of the items that show it.
void number_label(Place* places, int used, int cut) {
  serial_label(item_words_state.serial);
  for (int i = 0; i < used; ++i) {
    const LayoutItem& item = l_def[places[i].line].item[places[i].slot];
    if (!is_word_field(item.field) || word_of_field(item.field).kind != FieldWordKind::kSerial)
      continue;
    places[i].length = static_cast<int16_t>(fill_item_text(places[i].line, places[i].slot, cut));
  }
}

}  // namespace

int text_column(const LayoutItem& item, int len, int label_index) {
  return column_at(item, len, label_pitch(label_index));
}

void compose_labels() {
  int copies = copy_count();
  if (copies <= 0) return;
  serial_record(item_words_state.serial);
  int width = page_format_state.page_format[kLabelWidth];
  if (width < 0) width = 0;
  if (width > kSlotLimit) width = kSlotLimit;
  // Each item writes only its own slot line, so the items go in any order. A text once cut to
  // the width stays so: it is cut as it is built.
  Place places[kLayoutLines * kLayoutSlots];
  const int used = fill_field_texts(places, width);
  select_page_set(0);
  note_composed();
  const bool numbered = item_words_state.has_serial;
  for (int copy = 0; copy < copies; ++copy) {
    if (numbered) {
      number_label(places, used, width);
    } else {
      serial_label(item_words_state.serial);
    }
    const int64_t pitch = label_pitch(across_count);
    note_label_place(across_count);
    for (int i = 0; i < used; ++i) {
      const int line = places[i].line;
      const int slot = places[i].slot;
      compose_state.slot_written[line][slot] = true;
      const int length = places[i].length;
      const LayoutItem& item = l_def[line].item[slot];
      if (item.type == kItemText) {
        place_text(places[i], item, pitch, length);
      } else if (symbol_family(item.type) != nullptr) {
        place_barcode_value(places[i], item, length);
      }
    }
    ++compose_state.across_count;
    if (across_count >= page_format_state.page_format[kAcross]) {
      if (copy + 1 < copies) keep_field_texts(places, used);
      if (compose_hooks.row_full != nullptr) compose_hooks.row_full();
      select_page_set(0);
    }
  }
}
