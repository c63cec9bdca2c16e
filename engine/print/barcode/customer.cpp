/*
 * Checks and upper-cases the value into a local buffer while counting the symbol characters it
 * takes, and passes the buffer to zint_encode only when the whole value has passed.
 */
#include "engine/print/barcode/customer.h"

#include <zint.h>

#include "engine/print/barcode/zint_symbol.h"
#include "text/sjis.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return c >= 'A' && c <= 'Z';
}

}  // namespace

SymbolResult encode_customer(const char* value, int length, SymbolModules* out, const char** why) {
  char data[kCustomerDataCharacters + 1];
  int characters = 0;
  int n = 0;
  for (int i = 0; i < length; ++i) {
    const char c = upper_ascii(value[i]);
    if (i < kCustomerPostalDigits ? !is_digit(c) : !(is_digit(c) || c == '-' || is_letter(c))) {
      *why = i < kCustomerPostalDigits ? "customer barcode starts with the 7 postal code digits"
                                       : "customer barcode holds digits, '-' and A to Z only";
      return SymbolResult::kRefused;
    }
    characters += is_letter(c) ? 2 : 1;
    // Tested before the store below: each byte counts at least 1, so n stays within 20 and data
    // cannot overflow. "15400233-16-4-205" counts 17; seven digits and seven letters count 7 + 14
    // = 21 and are too big.
    if (characters > kCustomerDataCharacters) {
      *why = "too long for the customer barcode (20 characters, a letter takes 2)";
      return SymbolResult::kTooBig;
    }
    data[n++] = c;
  }
  // The loop accepts a short run of digits, and an empty value skips it, so both are caught here.
  if (length < kCustomerPostalDigits) {
    *why = "customer barcode starts with the 7 postal code digits";
    return SymbolResult::kRefused;
  }
  ZintRequest request{};
  request.symbology = BARCODE_JAPANPOST;
  request.input_mode = DATA_MODE;
  request.shape = SymbolShape::kFourState;
  request.quiet = kCustomerQuietZone;
  return zint_encode(request, data, n, out, why);
}
