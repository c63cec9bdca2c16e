// Module patterns shared by the barcode families.
#include "engine/print/barcode/modules.h"

#include <cstring>

void put_modules(unsigned char* pattern, int at, uint32_t bits, int count) {
  for (int i = 0; i < count; ++i) {
    int module = at + i;
    if (module >= kPatternBytes * 8) return;
    if ((bits >> (count - 1 - i)) & 1u) {
      pattern[module >> 3] |= static_cast<unsigned char>(0x80 >> (module & 7));
    }
  }
}

int usable_length(int length, const char* value) {
  if (length <= 0) return 0;
  if (length > kMaxCells) length = kMaxCells;
  return static_cast<int>(strnlen(value, static_cast<size_t>(length)));
}

int char_index(const char* text, char c) {
  for (int i = 0; text[i] != 0; ++i) {
    if (text[i] == c) return i + 1;
  }
  return 0;
}
