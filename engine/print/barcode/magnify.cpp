// Module patterns widened: each module repeated as many times as the magnification says.
#include "engine/print/barcode/magnify.h"

#include <cstdint>

#include "engine/print/barcode/modules.h"

namespace {

constexpr int kMostFactor = 8;

// Each byte of modules widened by every factor: 8 * factor bits, the leftmost highest.
struct WideBytes {
  uint64_t wide[kMostFactor + 1][256];
  constexpr WideBytes() : wide{} {
    for (int factor = 1; factor <= kMostFactor; ++factor) {
      const uint64_t run = (uint64_t{1} << factor) - 1;
      for (int b = 0; b < 256; ++b) {
        uint64_t bits = 0;
        for (int bit = 7; bit >= 0; --bit) bits = (bits << factor) | (((b >> bit) & 1) ? run : 0);
        wide[factor][b] = bits;
      }
    }
  }
};
constexpr WideBytes kWideBytes;

}  // namespace

int magnify_pattern(unsigned char* pattern, int length, int factor) {
  if (length < 2 || length > kMaxCells || factor < 1 || factor > kMostFactor) return -1;
  // The widened pattern must fit the caller's area.
  if (length * factor > kPatternBytes) return -1;
  if (factor == 2) {
    // Each byte into two, from the last byte on.
    for (int i = length - 1; i >= 0; --i) {
      const uint64_t bits = kWideBytes.wide[2][pattern[i]];
      pattern[2 * i] = static_cast<unsigned char>(bits >> 8);
      pattern[2 * i + 1] = static_cast<unsigned char>(bits);
    }
    return 2 * length;
  }
  const uint64_t* table = kWideBytes.wide[factor];
  // In place from the last byte: byte i widens into bytes i * factor on, never below i.
  for (int i = length - 1; i >= 0; --i) {
    const uint64_t bits = table[pattern[i]];
    unsigned char* out = pattern + i * factor;
    for (int k = factor - 1; k >= 0; --k) *out++ = static_cast<unsigned char>(bits >> (8 * k));
  }
  return length * factor;
}
