// Header names to column numbers.
#include "engine/data/header_names.h"

#include <cstring>

#include "engine/data/csv_reader.h"
#include "text/sjis.h"

namespace {

// The text without its blanks at both ends: its first byte and its length.
struct Trimmed {
  const char* text;
  size_t length;
};

// Trimming byte by byte from the end cannot split a double-byte character: in Shift-JIS its second
// byte is 0x40 or higher, above the blanks. A text of blanks only comes out with length 0.
Trimmed trimmed(const char* text, size_t length) {
  while (length > 0 && is_blank_byte(static_cast<unsigned char>(text[0]))) {
    ++text;
    --length;
  }
  while (length > 0 && is_blank_byte(static_cast<unsigned char>(text[length - 1]))) --length;
  return {text, length};
}

}  // namespace

int map_header_names(const CsvReader& header, const char* const* names, int count, int* columns) {
  int missing = 0;
  for (int i = 0; i < count; ++i) {
    const Trimmed name = trimmed(names[i], std::strlen(names[i]));
    columns[i] = -1;
    for (int c = 0; c < header.field_count(); ++c) {
      const Trimmed cell = trimmed(header.field(c), header.field_length(c));
      // The lengths must agree before memcmp runs, so it never reads past the shorter text.
      if (cell.length == name.length && std::memcmp(cell.text, name.text, name.length) == 0) {
        columns[i] = c;
        // With duplicate headers the leftmost column wins.
        break;
      }
    }
    if (columns[i] < 0) ++missing;
  }
  return missing;
}
