// Recognising the date and serial words of a layout item.
#include "engine/data/field_words.h"

#include <cstring>

#include "engine/data/dates.h"
#include "texts.h"

namespace {

constexpr int kMaxOffsetDigits = 5;

// True when the text starts with the zero-terminated word.
bool starts_with(const char* text, size_t length, const char* word, size_t& word_length) {
  word_length = std::strlen(word);
  return length >= word_length && std::memcmp(text, word, word_length) == 0;
}

// Reads an optional +N or -N that makes up the rest of the text. False when the rest is
// anything else.
bool read_offset(const char* rest, size_t length, int32_t& days) {
  days = 0;
  if (length == 0) return true;
  if (rest[0] != '+' && rest[0] != '-') return false;
  const size_t digits = length - 1;
  if (digits == 0 || digits > kMaxOffsetDigits) return false;
  int32_t value = 0;
  for (size_t i = 1; i < length; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    value = value * 10 + (rest[i] - '0');
  }
  days = rest[0] == '-' ? -value : value;
  return true;
}

}  // namespace

FieldWord parse_field_word(const char* text, size_t length) {
  FieldWord word;
  if (length == 0 || text[0] != '#') return word;
  word.kind = FieldWordKind::kBad;
  size_t n = 0;
  if (starts_with(text, length, texts::kWordSerial, n)) {
    if (n == length) word.kind = FieldWordKind::kSerial;
    return word;
  }
  FieldWordKind kind = FieldWordKind::kBad;
  if (starts_with(text, length, texts::kWordDate, n)) {
    kind = FieldWordKind::kDate;
  } else if (starts_with(text, length, texts::kWordEraDate, n)) {
    kind = FieldWordKind::kEraDate;
  } else {
    return word;
  }
  int32_t days = 0;
  if (!read_offset(text + n, length - n, days)) return word;
  word.kind = kind;
  word.days = days;
  return word;
}

size_t format_date_word(const FieldWord& word, const CivilDate& today, char* out, size_t size) {
  const CivilDate date = add_days(today, word.days);
  if (word.kind == FieldWordKind::kDate) return format_slash_date(date, out, size);
  if (word.kind == FieldWordKind::kEraDate) return format_era_date(date, out, size);
  if (size > 0) out[0] = 0;
  return 0;
}
