// Preprocessing of every line read: variable references, escapes, comments, trailing blanks.
#include <cstring>

#include "engine/common.h"
#include "engine/script/variables.h"
#include "text/textops.h"

namespace {

constexpr int kLineLimit = kReadSize - 1;  // bytes of a line, without its terminator

// A text being built with room for kLineLimit bytes; a double-byte character that would not fit
// is dropped whole, as is everything after the first byte that did not fit.
struct Builder {
  char* text;
  int length = 0;
  bool full = false;

  void add(char c) {
    if (full || length >= kLineLimit) {
      full = true;
      return;
    }
    text[length++] = c;
  }
  void add_pair(char lead, char trail) {
    if (full || length + 2 > kLineLimit) {
      full = true;
      return;
    }
    text[length++] = lead;
    text[length++] = trail;
  }
  void add_text(const char* s) {
    int i = 0;
    while (s[i] != 0) {
      if (is_lead_byte(static_cast<unsigned char>(s[i])) && s[i + 1] != 0) {
        add_pair(s[i], s[i + 1]);
        i += 2;
      } else {
        add(s[i]);
        ++i;
      }
    }
  }
};

// Expands references and escapes and drops a comment; returns the length of the result.
int expand_line(char* line) {
  char copy[kLineLimit + 1];
  int copy_length = 0;
  while (copy_length < kLineLimit && line[copy_length] != 0) {
    copy[copy_length] = line[copy_length];
    ++copy_length;
  }
  copy[copy_length] = 0;

  char name_text[kLineLimit + 1];
  Builder out{line};
  Builder name{name_text};
  bool open = false;
  bool escape = false;

  for (int i = 0; i < copy_length; ++i) {
    char c = copy[i];
    Builder& target = open ? name : out;
    if (is_lead_byte(static_cast<unsigned char>(c))) {
      if (copy[i + 1] == 0 || copy[i + 1] == '\n') {
        target.add(c);  // a lead byte with no second byte (or before the line end) is one byte
      } else {
        target.add_pair(c, copy[i + 1]);
        ++i;
      }
    } else if (escape) {
      if (c != '%' && c != ';' && c != '\\') target.add('\\');
      target.add(c);
      escape = false;
    } else if (c == '\\') {
      escape = true;
    } else if (c == '%') {
      if (!open) {
        open = true;
        name.length = 0;
        name.full = false;
      } else {
        open = false;
        name_text[name.length] = 0;
        char value[kVariableSize];
        get_variable(name_text, nullptr, value);
        out.add_text(value);
      }
    } else if (c == ';') {
      break;
    } else {
      target.add(c);
    }
  }
  if (open) {
    name_text[name.length] = 0;
    out.add_text(name_text);
  }
  return out.length;
}

}  // namespace

void substitute_variables(char* line) {
  // A line without any byte that starts a reference, an escape or a comment stays as it is.
  const size_t n = strnlen(line, kLineLimit);
  int length = static_cast<int>(n);
  if (std::memchr(line, '%', n) != nullptr || std::memchr(line, '\\', n) != nullptr ||
      std::memchr(line, ';', n) != nullptr) {
    length = expand_line(line);
  }

  // Cut trailing blanks; a line with no non-blank byte keeps its first byte. When the last byte
  // above 20h cannot start a character, the line ends after it, whether it stands alone or is a
  // second byte: blanks after it are never second bytes.
  int last = length - 1;
  while (last >= 0 && static_cast<unsigned char>(line[last]) <= 0x20) --last;
  if (last < 0 || !is_lead_byte(static_cast<unsigned char>(line[last]))) {
    const int kept = last >= 0 ? last + 1 : (length > 0 ? 1 : 0);
    line[kept] = 0;
    return;
  }
  int end = 0;
  int i = 0;
  while (i < length) {
    unsigned char b = static_cast<unsigned char>(line[i]);
    if (is_lead_byte(b) && i + 1 < length && line[i + 1] != '\n') {
      i += 2;
      end = i;
    } else {
      ++i;
      if (b > 0x20) end = i;
    }
  }
  if (end == 0 && length > 0) end = 1;
  line[end] = 0;
}
