// Module patterns shared by the barcode families.
#include "engine/print/barcode/modules.h"

#include <cstring>

void put_modules(unsigned char* pattern, int at, uint32_t bits, int count) {
  constexpr int kModules = kPatternBytes * 8;
  if (count <= 0 || at >= kModules) return;
  if (at < 0 || count > 24) {
    for (int i = 0; i < count; ++i) {
      int module = at + i;
      if (module >= kModules) return;
      if (module >= 0 && ((bits >> (count - 1 - i)) & 1u)) {
        pattern[module >> 3] |= static_cast<unsigned char>(0x80 >> (module & 7));
      }
    }
    return;
  }
  // The modules in a 32-bit window from the byte of `at`, leftmost in the window's top bit; the
  // bytes of the window past the pattern area are not touched.
  if (count < 32) bits &= (1u << count) - 1;
  const int offset = at & 7;
  const uint32_t window = bits << (32 - count - offset);
  int byte = at >> 3;
  const int last = (at + count - 1) >> 3;
  for (int shift = 24; byte <= last && byte < kPatternBytes; ++byte, shift -= 8) {
    pattern[byte] |= static_cast<unsigned char>(window >> shift);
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
