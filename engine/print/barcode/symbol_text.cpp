/*
 * Clamps a byte count to between 0 and capacity - 1, copies that much and terminates it.
 */
#include "engine/print/barcode/symbol_text.h"

#include <cstring>

int copy_symbol_text(const char* value, int length, char* text, int capacity) {
  if (capacity < 1) return 0;
  int n = length < 0 ? 0 : length;
  if (n > capacity - 1) n = capacity - 1;
  if (n > 0) std::memcpy(text, value, static_cast<size_t>(n));
  text[n] = 0;
  return n;
}
