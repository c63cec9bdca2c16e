// A CSV record copied into the field table, cut as the field splitter cuts.
#include "engine/data/record_fields.h"

#include <cstring>

#include "engine/data/csv_reader.h"
#include "text/sjis.h"

namespace {

// Copies the zero-terminated text into a cleared field of `size` bytes as the splitter writes
// one: a double-byte character goes in whole or not at all, a single byte whenever there is room.
void copy_field(const char* text, char* field, size_t size) {
  const size_t limit = size - 1;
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
}

}  // namespace

int record_to_fields(const CsvReader& reader, const int* columns, int map_count, char* table,
                     int count, size_t size) {
  if (count <= 0 || size == 0) return 0;
  std::memset(table, 0, static_cast<size_t>(count) * size);
  const int filled = columns != nullptr ? map_count : reader.column_count();
  for (int i = 0; i < filled && i < count; ++i) {
    const int column = columns != nullptr ? columns[i] : i;
    if (column < 0 || column >= reader.field_count()) continue;
    copy_field(reader.field(column), table + static_cast<size_t>(i) * size, size);
  }
  if (filled <= 1) return 0;
  return filled - 1 < count ? filled - 1 : count;
}
