// Data record fields: the field buffer, the splitter and the handling of a data line.
#include "engine/layout/fields.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "engine/layout/page_format.h"
#include "text/textops.h"
#include "texts.h"

FieldsState fields_state;

void reset_fields_state() {
  if (fields_state.prn_data != nullptr)
    std::memset(fields_state.prn_data, 0, sizeof(char[kFieldSize]) * kFieldCount);
}

namespace {

constexpr int kFieldLimit = kFieldSize - 1;  // bytes of text in a field
constexpr int kEchoWidth = 78;

void remove_quotes(char* field, size_t length) {
  if (page_format_state.page_format[kQuoteCut] != 1) return;
  if (length == 0 || field[0] != '"' || field[length - 1] != '"') return;
  // The field ends in zero bytes, as the cleared buffer had it.
  size_t kept = length < 2 ? 0 : length - 2;
  std::memmove(field, field + 1, kept);
  std::memset(field + kept, 0, length - kept);
}

// 0 for a byte that is copied as it stands, 1 for the first byte of a double-byte character, 2
// for the bytes the splitter looks at: the end, the comma and the backslash.
constexpr unsigned char kPlain = 0;
constexpr unsigned char kLead = 1;
struct SplitClasses {
  unsigned char of[256];
  constexpr SplitClasses() : of() {
    for (int b = 0; b < 256; ++b) of[b] = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    of[0] = 2;
    of[static_cast<unsigned char>(',')] = 2;
    of[static_cast<unsigned char>('\\')] = 2;
  }
};
constexpr SplitClasses kSplit;

// Zeros a field from `from` on, up to the first zero byte: the field held its last text and zero
// bytes after it.
void clear_rest(char* field, int from) {
  if (from >= kFieldSize || field[from] == 0) return;
  const size_t n = strnlen(field + from, static_cast<size_t>(kFieldSize - from));
  std::memset(field + from, 0, n);
}

// Each field is written over its last text, and only the bytes of that text past the new one are
// cleared: a field holds its text and zero bytes after it, as the last split or clear left it.
int split_over(const char* text, char (*fields)[kFieldSize]) {
  int f = 0;
  int w = 0;
  bool escape = false;
  char* out = fields[0];
  auto put = [&](char c) {
    if (w < kFieldLimit) out[w++] = c;
  };
  auto end_field = [&] {
    clear_rest(out, w);
    remove_quotes(out, static_cast<size_t>(w));
  };
  const char* p = text;
  for (;;) {
    unsigned char b = static_cast<unsigned char>(*p);
    if (!escape) {
      while (kSplit.of[b] == kPlain) {
        put(static_cast<char>(b));
        b = static_cast<unsigned char>(*++p);
      }
    }
    if (b == 0) break;
    if (kSplit.of[b] == kLead) {
      // A character that no longer fits is dropped whole; a pending escape stays pending.
      if (p[1] == 0) {
        put(p[0]);
        break;
      }
      if (w + 2 <= kFieldLimit) {
        out[w++] = p[0];
        out[w++] = p[1];
      }
      p += 2;
      continue;
    }
    if (b == '\\' && !escape) {
      escape = true;
    } else if (b == ',' && !escape) {
      end_field();
      if (++f == kFieldCount) return f;
      out = fields[f];
      w = 0;
    } else {
      if (escape && b != ',') put('\\');
      put(static_cast<char>(b));
      escape = false;
    }
    ++p;
  }
  end_field();
  for (int rest = f + 1; rest < kFieldCount; ++rest) clear_rest(fields[rest], 0);
  return f;
}

}  // namespace

int split_fields(const char* text, char (*fields)[kFieldSize]) {
  assert(text != nullptr && fields != nullptr);
  return split_over(text, fields);
}

int data_line(const char* line) {
  // The echo shows whole characters only; a cut one leaves a blank. Under /M it is not shown,
  // and every message formats its own text, so it is not made either.
  if (messages_state.messages_off == 0) {
    char shown[kEchoWidth + 1];
    cut_copy(shown, sizeof shown, line);
    std::snprintf(messages_state.message_text, sizeof messages_state.message_text, texts::kDataEcho,
                  kEsc, shown);
    show_message(messages_state.message_text);
  }
  split_fields(line, prn_data);
  fields_state.record_ready();
  return kGoOn;
}
