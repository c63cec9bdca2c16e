/*
 * Refuses a value with a byte above 0x7F, hands every other one to zint_encode as a linear symbol,
 * and passes the value as it stands on for the text line.
 */
#include "engine/print/barcode/code128.h"

#include <zint.h>

#include <cstddef>

#include "engine/print/barcode/symbol_text.h"
#include "engine/print/barcode/zint_symbol.h"
#include "text/sjis.h"

SymbolResult encode_code128(const char* value, int length, SymbolModules* out, const char** why) {
  // The length is tested first, so a negative one never reaches the cast to size_t, where -1 would
  // become a huge count.
  if (length > 0 && has_high_byte(value, static_cast<size_t>(length))) {
    *why = "Code 128 holds ASCII characters only";
    return SymbolResult::kRefused;
  }
  ZintRequest request{};
  request.symbology = BARCODE_CODE128;
  request.input_mode = DATA_MODE;
  request.shape = SymbolShape::kLinear;
  request.quiet = kCode128QuietZone;
  return zint_encode(request, value, length, out, why);
}

int code128_text(const char* value, int length, char* text, int capacity) {
  return copy_symbol_text(value, length, text, capacity);
}
