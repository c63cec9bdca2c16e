#include "engine/print/barcode/gs1_128.h"

#include <zint.h>

#include <cstring>

#include "engine/print/barcode/symbol_text.h"
#include "engine/print/barcode/zint_symbol.h"

namespace {

// zint's GS1 messages, read for the fault they name.
const char* gs1_reason(int code, const char* message) {
  if (code == ZINT_ERROR_TOO_LONG) return "too long for GS1-128";
  if (std::strstr(message, "checksum") != nullptr) return "wrong check digit in a GS1 element";
  if (std::strstr(message, "Invalid AI") != nullptr) return "unknown GS1 AI";
  if (std::strstr(message, "length") != nullptr) return "GS1 element of the wrong length";
  if (std::strstr(message, "Extended ASCII") != nullptr) return "GS1 data holds ASCII only";
  if (std::strstr(message, "AI") != nullptr && code == ZINT_ERROR_NONCOMPLIANT) {
    return "GS1 element data not valid for its AI";
  }
  return "not GS1 element strings with AIs in parentheses";
}

constexpr int kGs1128MaxCharacters = 48;

// The characters of the element strings: AIs and data, not the parentheses (nor the FNC1s).
int data_characters(const char* value, int length) {
  int n = 0;
  for (int i = 0; i < length; ++i) n += value[i] != '(' && value[i] != ')';
  return n;
}

}  // namespace

SymbolResult encode_gs1_128(const char* value, int length, SymbolModules* out, const char** why) {
  if (data_characters(value, length) > kGs1128MaxCharacters) {
    *why = "too long for GS1-128 (48 characters)";
    return SymbolResult::kTooBig;
  }
  ZintRequest request{};
  request.symbology = BARCODE_GS1_128;
  request.input_mode = GS1_MODE | GS1PARENS_MODE;
  // zint reports a failed element check as a warning and draws the symbol anyway.
  request.fail_on_warning = true;
  request.shape = SymbolShape::kLinear;
  request.quiet = kGs1128QuietZone;
  request.explain = gs1_reason;
  return zint_encode(request, value, length, out, why);
}

int gs1_128_text(const char* value, int length, char* text, int capacity) {
  return copy_symbol_text(value, length, text, capacity);
}
