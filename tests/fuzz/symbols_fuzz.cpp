// The libzint symbol families on any bytes: every result is kDrawn with a symbol inside the
// bounds of SymbolModules and nothing set past its columns, or a refusal with its reason.
// Input: one byte for the family, then the value.
#include <cstdlib>
#include <memory>

#include "engine/print/barcode/code128.h"
#include "engine/print/barcode/customer.h"
#include "engine/print/barcode/datamatrix.h"
#include "engine/print/barcode/gs1_128.h"
#include "engine/print/barcode/itf14.h"
#include "engine/print/barcode/qr.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 1) return 0;
  static const SymbolEncoder kEncoders[] = {encode_qr,      encode_datamatrix, encode_code128,
                                            encode_gs1_128, encode_itf14,      encode_customer};
  const SymbolEncoder encoder = kEncoders[data[0] % 6];
  const int length = static_cast<int>(size - 1);
  std::unique_ptr<char[]> value(new char[size]);
  std::memcpy(value.get(), data + 1, size - 1);
  auto out = std::make_unique<SymbolModules>();
  const char* why = nullptr;
  const SymbolResult result = encoder(value.get(), length, out.get(), &why);
  if (result != SymbolResult::kDrawn) {
    if (why == nullptr || why[0] == 0) std::abort();
    return 0;
  }
  if (out->columns < 1 || out->columns > kSymbolMaxColumns || out->rows < 1 ||
      out->rows > kSymbolMaxRows) {
    std::abort();
  }
  for (int r = 0; r < out->rows; ++r) {
    for (int c = out->columns; c < kSymbolMaxColumns; ++c) {
      if ((out->bits[r][c >> 3] >> (7 - (c & 7))) & 1) std::abort();
    }
  }
  char text[256];
  if (data[0] % 6 == 2) code128_text(value.get(), length, text, sizeof text);
  if (data[0] % 6 == 3) gs1_128_text(value.get(), length, text, sizeof text);
  if (data[0] % 6 == 4 && itf14_text(value.get(), length, text, sizeof text) != kItf14Digits) {
    std::abort();
  }
  return 0;
}
