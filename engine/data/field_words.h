// The words that a layout item may name instead of a field number: [#日付], [#日付+N],
// [#日付-N], [#和暦], [#和暦+N], [#和暦-N] and [#連番].
#pragma once
#include <cstddef>
#include <cstdint>

enum class FieldWordKind {
  kNone,     // not a word of this kind (no '#' first): a field number, NON or a header name
  kDate,     // #日付: a date as 2026/12/30
  kEraDate,  // #和暦: a date as 令和8年12月30日
  kSerial,   // #連番: the serial number
  kBad,      // starts with '#' but is none of the words, or its day count is malformed
};

// The largest day count a date word takes (about 273 years).
constexpr int32_t kMaxDayOffset = 99999;

struct FieldWord {
  FieldWordKind kind = FieldWordKind::kNone;
  int32_t days = 0;  // kDate, kEraDate: the days added to today (negative: taken away)
};

// Reads the text between the brackets of a field group, Shift-JIS, `length` bytes (no zero
// needed). A date word may be followed by + or - and 1 to 5 digits (at most kMaxDayOffset);
// nothing else may follow a word, blanks included. #連番 takes no day count.
FieldWord parse_field_word(const char* text, size_t length);

struct CivilDate;

// Writes what a date word prints for `today`: the date `word.days` days from it, as 2026/12/30
// for kDate or in the Japanese era for kEraDate (dates.h). Returns the length; 0, with an empty
// text, for any other kind.
size_t format_date_word(const FieldWord& word, const CivilDate& today, char* out, size_t size);
