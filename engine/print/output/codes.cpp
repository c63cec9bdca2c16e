// Printer codes as they go out: code bytes and the parameter each entry's kind asks for.
#include "engine/print/output/codes.h"

#include <cstring>

#include "engine/io/messages.h"
#include "engine/layout/page_format.h"

GraphicsState graphics_state;

void reset_graphics_state() {
  graphics_state = GraphicsState{};
}

namespace {

constexpr int kMaxDigits = 20;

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
      *value = graphics_state.columns;
      return true;
    case kCodeGraphicFeed:
      *value = graphics_state.line_feed;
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

void send_printer_code(int entry) {
  if (entry < 0 || entry >= kCodeEntries) return;
  // A port that drops what it is given needs no bytes made for it.
  if (messages_state.print_port.discards()) return;
  const PrinterCode& code =
      entry == kCodeGraphicFeed ? graphic_feed_code() : printer_codes_state.p_code[entry];
  int value = 0;
  int format_entry = entry;
  if (code.kind != kCodePlain && parameter_of(entry, &value, &format_entry)) {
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
