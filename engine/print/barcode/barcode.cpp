// Barcode values into module patterns: the family chosen, the pattern widened.
#include "engine/print/barcode/barcode.h"

#include <cstdint>
#include <cstring>

#include "engine/print/barcode/codabar.h"
#include "engine/print/barcode/code39.h"
#include "engine/print/barcode/ean.h"

int magnify_pattern(unsigned char* pattern, int length, int factor) {
  if (length < 2 || length > kMaxCells || factor < 1 || factor > 8) return -1;
  // The widened pattern must fit the caller's area.
  if (length * factor > kPatternBytes) return -1;
  unsigned char wide[kPatternBytes];
  const uint32_t run = (1u << factor) - 1;
  uint32_t bits = 0;  // modules not yet packed, the oldest highest
  int pending = 0;
  int out = 0;
  for (int i = 0; i < length; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      bits = (bits << factor) | (((pattern[i] >> bit) & 1u) ? run : 0);
      pending += factor;
      if (pending >= 8) {
        pending -= 8;
        wide[out++] = static_cast<unsigned char>(bits >> pending);
        bits &= (1u << pending) - 1;
      }
    }
  }
  std::memcpy(pattern, wide, static_cast<size_t>(length * factor));
  return length * factor;
}

int encode_barcode(int kind, const char* value, unsigned char* pattern, int magnification) {
  int length = static_cast<int>(strnlen(value, kMaxCells));
  int bytes;
  switch (kind) {
    case kBarcodeEan:
      bytes = encode_ean(length, value, pattern);
      break;
    case kBarcodeCode39:
      bytes = encode_code39(length, value, pattern);
      break;
    case kBarcodeCodabar:
      bytes = encode_codabar(length, value, pattern);
      break;
    default:
      return 0;
  }
  if (magnification >= 2) return magnify_pattern(pattern, bytes, magnification);
  return bytes;
}

const char* barcode_characters(int kind) {
  if (kind == kBarcodeCode39) return code39_characters();
  if (kind == kBarcodeCodabar) return codabar_characters();
  return nullptr;
}
