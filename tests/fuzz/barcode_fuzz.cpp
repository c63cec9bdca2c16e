// encode_barcode for every kind and magnifications -2..10, the pattern area bounded exactly.
// Input: one byte for the kind, one for the magnification, then the value.
#include <memory>

#include "engine/print/barcode/barcode.h"
#include "engine/print/barcode/codabar.h"
#include "engine/print/barcode/code39.h"
#include "engine/print/barcode/ean.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 2) return 0;
  int kind = data[0] % 5;  // 0 and 4 are no kind
  int magnification = data[1] % 13 - 2;
  size_t length = size - 2;
  std::unique_ptr<char[]> value(new char[length + 1]);
  std::memcpy(value.get(), data + 2, length);
  value[length] = 0;
  std::unique_ptr<unsigned char[]> pattern(new unsigned char[kPatternBytes]);
  encode_barcode(kind, value.get(), pattern.get(), magnification);
  return 0;
}
