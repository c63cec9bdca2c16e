#include "engine/print/barcode/zint_symbol.h"

#include <zint.h>

#include <cstring>

namespace {

const char* general_reason(int code, const char*) {
  switch (code) {
    case ZINT_ERROR_TOO_LONG:
      return "value too long for the symbology";
    case ZINT_ERROR_INVALID_DATA:
      return "character the symbology cannot encode";
    case ZINT_ERROR_INVALID_CHECK:
      return "wrong check digit";
    case ZINT_ERROR_NONCOMPLIANT:
      return "value not valid for the symbology";
    case ZINT_ERROR_MEMORY:
      return "out of memory";
    default:
      return "symbol encoder failed";
  }
}

// zint keeps a row's modules 8 a byte, the leftmost in the least significant bit.
bool zint_module(const zint_symbol* symbol, int row, int column) {
  return (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

void set_module(SymbolModules* out, int row, int column) {
  out->bits[row][column >> 3] |= static_cast<unsigned char>(0x80 >> (column & 7));
}

}  // namespace

SymbolResult zint_encode(const ZintRequest& request, const char* value, int length,
                         SymbolModules* out, const char** why) {
  zint_symbol* symbol = ZBarcode_Create();
  if (symbol == nullptr) {
    *why = "out of memory";
    return SymbolResult::kRefused;
  }
  symbol->symbology = request.symbology;
  symbol->input_mode = request.input_mode;
  symbol->eci = request.eci;
  symbol->option_1 = request.option_1;
  symbol->option_3 = request.option_3;
  if (request.fail_on_warning) symbol->warn_level = WARN_FAIL_ALL;

  int code = length > 0
                 ? ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(value), length)
                 : ZINT_ERROR_INVALID_DATA;
  SymbolResult result = SymbolResult::kDrawn;
  if (code >= ZINT_ERROR) {
    ZintExplain explain = request.explain != nullptr ? request.explain : general_reason;
    *why = length > 0 ? explain(code, symbol->errtxt) : "empty value";
    result = code == ZINT_ERROR_TOO_LONG ? SymbolResult::kTooBig : SymbolResult::kRefused;
  } else {
    const int margin_rows = request.shape == SymbolShape::kMatrix ? request.quiet : 0;
    const int columns = symbol->width + 2 * request.quiet;
    const int rows = symbol->rows + 2 * margin_rows;
    if (columns > kSymbolMaxColumns || rows > kSymbolMaxRows) {
      *why = "symbol too big";
      result = SymbolResult::kTooBig;
    } else {
      out->shape = request.shape;
      out->columns = columns;
      out->rows = rows;
      std::memset(out->bits, 0, sizeof out->bits[0] * rows);
      for (int r = 0; r < symbol->rows; ++r) {
        for (int c = 0; c < symbol->width; ++c) {
          if (zint_module(symbol, r, c)) set_module(out, r + margin_rows, c + request.quiet);
        }
      }
    }
  }
  ZBarcode_Delete(symbol);
  return result;
}
