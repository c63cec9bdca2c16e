// Page output: rows of labels, text slot lines, printer codes and the end of a job.
#include "engine/print/page_output.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/io/messages.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/memory/page_sets.h"
#include "engine/print/barcode_bands.h"
#include "engine/print/compose.h"
#include "platform/build_options.h"
#include "text/textops.h"

namespace {

constexpr int kMaxDigits = 20;

void line_feeds(int count) {
  for (int i = 0; i < count; ++i) messages_state.print_port.put('\n');
}

bool is_quad(const LayoutItem& item) {
  return item.size == kSizeWide && item.height == 2;
}

void write_underlined(const char* text, int length) {
  bool on = false;
  int run = 0;  // start of the bytes not yet written
  for (int i = 0; i < length;) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int n = is_lead_byte(b) && i + 1 < length ? 2 : 1;
    bool visible = is_lead_byte(b) || b > ' ';
    if (visible != on) {
      messages_state.print_port.write(text + run, static_cast<size_t>(i - run));
      run = i;
      send_printer_code(visible ? kCodeUnderlineOn : kCodeUnderlineOff);
      on = visible;
    }
    i += n;
  }
  messages_state.print_port.write(text + run, static_cast<size_t>(length - run));
}

// The characters of a decimal parameter into `out` (room for kMaxDigits); returns their count.
int format_decimal(int value, int digits, char* out) {
  if (digits > kMaxDigits) digits = kMaxDigits;
  if (digits <= 0) return 0;
  // As "%0*d" writes it: the sign, then the digits, with zeros between up to `digits` in all;
  // built from its end.
  char text[kMaxDigits + 12];
  char* const end = text + sizeof text;
  char* at = end;
  const bool negative = value < 0;
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int width = negative ? digits - 1 : digits;
  while (end - at < width) *--at = '0';
  if (negative) *--at = '-';
  const int n = static_cast<int>(end - at);
  const int from = n > digits ? n - digits : 0;
  std::memcpy(out, at + from, static_cast<size_t>(n - from));
  return n - from;
}

// The value of a code's parameter and the entry whose kind and digit count write it; false for
// an entry without one.
bool parameter_of(int entry, int* value, int* format_entry) {
  *format_entry = entry;
  switch (entry) {
    case kCodeLinePitch:
      *value = page_format_state.page_format[kLinePitch];
      return true;
    case kCodeCharSpacing:
      *value = page_format_state.page_format[kCharSpacing];
      return true;
    case kCodeGraphics:
      *value = graphic_columns;
      return true;
    case kCodeGraphicFeed:
      *value = graphic_line_feed;
      *format_entry = kCodeLinePitch;
      return true;
    default:
      return false;
  }
}

// The bytes of a parameter in the form of `format`; returns their count.
int parameter_bytes(int value, const PrinterCode& format, char* out) {
  switch (format.kind) {
    case kCodeDecimal:
      return format_decimal(value, format.digits, out);
    case kCodeTwoBytes:
      out[0] = static_cast<char>(value & 0xFF);
      out[1] = static_cast<char>((value >> 8) & 0xFF);
      return 2;
    case kCodeOneByte:
      out[0] = static_cast<char>(value & 0xFF);
      return 1;
    default:
      return 0;
  }
}

// The last bytes sent for each entry with a parameter, with what they were made from: the same
// code, form and value send the same bytes.
struct SentCode {
  bool made;
  int value;
  PrinterCode code;
  PrinterCode format;
  int count;
  bool line_end;  // a byte 10 among them
  char bytes[kCodeBytes + kMaxDigits];
};
SentCode sent_codes[kCodeEntries];

}  // namespace

bool reduced_by_graphics() {
  PrinterCode& reduced = printer_codes_state.p_code[kCodeReducedOn];
  char* text = reinterpret_cast<char*>(reduced.bytes);
  int length = static_cast<int>(strnlen(text, kCodeBytes));
  for (int i = 0; i < length;) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (is_lead_byte(b)) {
      i += 2;
    } else if (b <= ' ') {
      break;
    } else {
      text[i] = upper_ascii(text[i]);
      ++i;
    }
  }
  return length == 7 && std::memcmp(text, "16DOT98", 7) == 0 &&
         printer_codes_state.p_code[kCodeGraphics].count > 0;
}

void send_printer_code(int entry) {
  if (entry < 0 || entry >= kCodeEntries) return;
  // A port that drops what it is given needs no bytes made for it.
  if (!kReferenceBuild && messages_state.print_port.discards()) return;
  const PrinterCode& code = printer_codes_state.p_code[entry];
  int value = 0;
  int format_entry = entry;
  if (!kReferenceBuild && code.kind != kCodePlain && parameter_of(entry, &value, &format_entry)) {
    // The code and its parameter in one write, made again only when something they are made
    // from changed.
    const PrinterCode& format = printer_codes_state.p_code[format_entry];
    SentCode& sent = sent_codes[entry];
    if (!sent.made || sent.value != value || std::memcmp(&sent.code, &code, sizeof code) != 0 ||
        std::memcmp(&sent.format, &format, sizeof format) != 0) {
      int count = code.count;
      if (count > kCodeBytes) count = kCodeBytes;
      if (count < 0) count = 0;
      std::memcpy(sent.bytes, code.bytes, static_cast<size_t>(count));
      sent.count = count + parameter_bytes(value, format, sent.bytes + count);
      sent.line_end = std::memchr(sent.bytes, 10, static_cast<size_t>(sent.count)) != nullptr;
      sent.value = value;
      sent.code = code;
      sent.format = format;
      sent.made = true;
    }
    // Without a line end the bytes go straight into the port's buffer, copied whole.
    if (!sent.line_end) {
      if (char* room = messages_state.print_port.reserve(sizeof sent.bytes)) {
        std::memcpy(room, sent.bytes, sizeof sent.bytes);
        messages_state.print_port.commit(static_cast<size_t>(sent.count));
        return;
      }
    }
    messages_state.print_port.write(sent.bytes, static_cast<size_t>(sent.count));
    return;
  }
  int count = code.count;
  if (count > kCodeBytes) count = kCodeBytes;
  if (count > 0)
    messages_state.print_port.write(reinterpret_cast<const char*>(code.bytes),
                                    static_cast<size_t>(count));
  if (code.kind != kCodePlain) send_code_parameter(entry);
}

void send_code_parameter(int entry) {
  int value = 0;
  int format_entry = entry;
  if (!parameter_of(entry, &value, &format_entry)) return;
  char bytes[kMaxDigits];
  const int count = parameter_bytes(value, printer_codes_state.p_code[format_entry], bytes);
  messages_state.print_port.write(bytes, static_cast<size_t>(count));
}

int trim_slot_line(char* slot_line) {
  return trim_slot_line_before(slot_line, kSlotLimit);
}

int trim_slot_line_before(char* slot_line, int blank_from) {
  // The line is spaces past its text: the last byte that is not a space is found from the end,
  // and a zero byte before it ends the text there.
  if constexpr (kReferenceBuild) return trim_line(slot_line, kSlotLimit, true);
  if (blank_from < 0) blank_from = 0;
  int p = last_non_space(slot_line, (blank_from < kSlotLimit ? blank_from : kSlotLimit) - 1);
  int last = static_cast<int>(strnlen(slot_line, static_cast<size_t>(p + 1))) - 1;
  while (last >= 0 && static_cast<unsigned char>(slot_line[last]) <= ' ') --last;
  if (last < 0) {
    slot_line[0] = 0;
    return 0;
  }
  // A last byte that cannot start a character ends the text there, whether it stands alone or
  // is a second byte; a lead byte, or one at the end of the line, takes the full scan.
  if (last < kSlotLimit - 2 && !is_lead_byte(static_cast<unsigned char>(slot_line[last]))) {
    slot_line[last + 1] = 0;
    return last;
  }
  return trim_line(slot_line, last + 2 < kSlotLimit ? last + 2 : kSlotLimit, true);
}

void print_text_line(int line, int slot) {
  if (line < 0 || line >= kLayoutLines || slot < 0 || slot >= kLayoutSlots) return;
  const LayoutItem& item = l_def[line].item[slot];
  const char* text = slot_line_ready(line, slot);
  int length = static_cast<int>(strnlen(text, kSlotLimit));
  bool quad = is_quad(item);
  bool wide = item.size == kSizeWide && !quad;
  bool reduced = item.size == kSizeReduced;
  if (!kReferenceBuild && messages_state.print_port.discards()) {
    // Nothing is made for a port that drops it; only the upper-casing of the reduced code stays.
    if (reduced) reduced_by_graphics();
    return;
  }

  send_printer_code(kCodeCharSpacing);
  if (quad) {
    send_printer_code(kCodeQuadOn);
  } else if (reduced) {
    if (reduced_by_graphics()) {
      messages_state.print_port.puts("small:");
      messages_state.print_port.write(text, static_cast<size_t>(length));
      messages_state.print_port.puts(":\r");
      return;
    }
    if (printer_codes_state.p_code[kCodeReducedOn].count > 0) {
      send_printer_code(kCodeReducedOn);
    } else {
      messages_state.print_port.write(text, static_cast<size_t>(length));
      messages_state.print_port.puts(":\r");
    }
  } else if (wide) {
    send_printer_code(kCodeWideOn);
  }
  if (item.bold != 0) send_printer_code(kCodeBoldOn);
  if (item.underline != 0) {
    write_underlined(text, length);
  } else {
    messages_state.print_port.write(text, static_cast<size_t>(length));
  }
  if (quad) send_printer_code(kCodeQuadOff);
  if (reduced) send_printer_code(kCodeReducedOff);
  if (wide) send_printer_code(kCodeWideOff);
  if (item.bold != 0) send_printer_code(kCodeBoldOff);
  if (item.underline != 0) send_printer_code(kCodeUnderlineOff);
  messages_state.print_port.put('\r');
}

void print_label_row() {
  select_page_set(0);
  hold_barcode_row(true);
  if (down_count == 0) line_feeds(page_format_state.page_format[kHeadFeed]);
  int lines = page_format_state.page_format[kLabelLines];
  if (lines < 1 || lines > kLayoutLines) lines = kLayoutLines;
  for (int r = 0; r < lines; ++r) {
    const LayoutLine& layout = l_def[r];
    int first = layout.item[0].type;
    int printed = 0;
    if (first != kItemEmpty && first != kItemNewline) {
      for (int slot = 0; slot < kLayoutSlots; ++slot) {
        // A slot without an item holds nothing, and the whole image is refilled below.
        if (layout.item[slot].type == kItemEmpty) continue;
        char* slot_line = slot_line_ready(r, slot);
        trim_slot_line_before(slot_line, known_blank_from(r, slot));
        if (slot_line[0] != 0 && layout.item[slot].type == kItemText) print_text_line(r, slot);
      }
      printed = print_barcode_row(r);
      select_page_set(0);
    }
    if (printed == 0) {
      send_printer_code(kCodeLinePitch);
      messages_state.print_port.put('\n');
    }
  }
  hold_barcode_row(false);
  across_count = 0;
  if (down_count < INT16_MAX) ++down_count;
  bool form_feed = false;
  int rows = page_format_state.page_format[kDown];
  if (rows > 0 && down_count >= rows) {
    if (page_format_state.page_format[kPageFeed] == 1) {
      messages_state.print_port.printf("%c", 12);
      form_feed = true;
    }
    down_count = 0;
  }
  if (!form_feed) line_feeds(page_format_state.page_format[kLabelBelow]);
  blank_printed_row();
}

int finish_printing() {
  if (!messages_state.print_port.is_open()) return 0;
  send_printer_code(kCodeEnd);
  return close_print_port();
}
