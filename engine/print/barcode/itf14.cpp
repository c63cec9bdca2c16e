/*
 * Builds the 14 digits of a GTIN from 13 or 14 given ones. The encoder and the text line share
 * that check, so they accept the same values; the encoder then passes on 13 digits, while the text
 * line shows all 14.
 */
#include "engine/print/barcode/itf14.h"

#include <zint.h>

#include "engine/print/barcode/symbol_text.h"
#include "engine/print/barcode/zint_symbol.h"

namespace {

// The 14 digits of the symbol into gtin (room for 15), or false when the value is not 13 or 14
// digits.
bool gtin14(const char* value, int length, char* gtin) {
  if (length != kItf14Digits - 1 && length != kItf14Digits) return false;
  for (int i = 0; i < length; ++i) {
    if (value[i] < '0' || value[i] > '9') return false;
  }
  // Only 13 digits are copied: a given 14th has to be a digit, but its value is not used.
  for (int i = 0; i < kItf14Digits - 1; ++i) gtin[i] = value[i];
  gtin[kItf14Digits - 1] = gtin_check_digit(gtin, kItf14Digits - 1);
  gtin[kItf14Digits] = 0;
  return true;
}

}  // namespace

char gtin_check_digit(const char* digits, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    // Weights run from the right, so the last digit gets 3 whatever the count; with 13 digits the
    // first gets 3 too.
    const int weight = (count - i) % 2 == 1 ? 3 : 1;
    sum += (digits[i] - '0') * weight;
  }
  // The outer % 10 turns 10 into 0 when the sum is a multiple of 10. 1234567890123 sums to 109 and
  // gives '1'.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

SymbolResult encode_itf14(const char* value, int length, SymbolModules* out, const char** why) {
  char gtin[kItf14Digits + 1];
  if (!gtin14(value, length, gtin)) {
    *why = "ITF-14 takes 13 or 14 digits";
    return SymbolResult::kRefused;
  }
  ZintRequest request{};
  request.symbology = BARCODE_ITF14;
  request.input_mode = DATA_MODE;
  request.shape = SymbolShape::kLinear;
  request.quiet = kItf14QuietZone;
  // zint adds the check digit to 13 digits itself.
  return zint_encode(request, gtin, kItf14Digits - 1, out, why);
}

int itf14_text(const char* value, int length, char* text, int capacity) {
  char gtin[kItf14Digits + 1];
  if (!gtin14(value, length, gtin)) return copy_symbol_text("", 0, text, capacity);
  return copy_symbol_text(gtin, kItf14Digits, text, capacity);
}
