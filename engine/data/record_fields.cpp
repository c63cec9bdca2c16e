// A CSV record copied into the field table, cut as the field splitter cuts.
#include "engine/data/record_fields.h"

#include <cstring>

#include "engine/data/csv_reader.h"
#include "text/sjis.h"

namespace {

// Writes the text over the field as the splitter writes one: a double-byte character goes in
// whole or not at all, a single byte whenever there is room. Returns the bytes written.
size_t copy_field(const char* text, size_t length, char* field, size_t size) {
  const size_t limit = size - 1;
  const size_t n = strnlen(text, length);
  // A text that fits is written whole: no character of it can be dropped.
  if (n <= limit) {
    std::memcpy(field, text, n);
    return n;
  }
  size_t w = 0;
  for (const char* p = text; *p != 0;) {
    if (is_lead_byte(static_cast<unsigned char>(*p)) && p[1] != 0) {
      if (w + 2 <= limit) {
        field[w++] = p[0];
        field[w++] = p[1];
      }
      p += 2;
      continue;
    }
    if (w < limit) field[w++] = *p;
    ++p;
  }
  return w;
}

// Zeros the field from `from` up to its first zero byte: a field holds its last text and zero
// bytes after it (one without a zero byte is cleared to its end).
void clear_rest(char* field, size_t from, size_t size) {
  if (from >= size || field[from] == 0) return;
  std::memset(field + from, 0, strnlen(field + from, size - from));
}

}  // namespace

int record_to_fields(const CsvReader& reader, const int* columns, int map_count, char* table,
                     int count, size_t size) {
  if (count <= 0 || size == 0) return 0;
  const int filled = columns != nullptr ? map_count : reader.column_count();
  for (int i = 0; i < count; ++i) {
    char* field = table + static_cast<size_t>(i) * size;
    const int column = columns != nullptr ? (i < map_count ? columns[i] : -1) : i;
    size_t written = 0;
    if (i < filled && column >= 0 && column < reader.field_count())
      written = copy_field(reader.field(column), reader.field_length(column), field, size);
    clear_rest(field, written, size);
  }
  if (filled <= 1) return 0;
  return filled - 1 < count ? filled - 1 : count;
}
