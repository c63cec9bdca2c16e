/*
 * Fills in the zint request for a Data Matrix symbol, with the ECI chosen from the value's bytes.
 */
#include "engine/print/barcode/datamatrix.h"

#include <zint.h>

#include <cstddef>

#include "engine/print/barcode/zint_symbol.h"
#include "text/sjis.h"

namespace {
constexpr int kEciShiftJis = 20;
}  // namespace

SymbolResult encode_datamatrix(const char* value, int length, SymbolModules* out,
                               const char** why) {
  ZintRequest request{};
  request.symbology = BARCODE_DATAMATRIX;
  request.input_mode = DATA_MODE;
  // One high byte marks the whole value as Shift-JIS; an empty or ASCII value goes without an ECI.
  request.eci = length > 0 && has_high_byte(value, static_cast<size_t>(length)) ? kEciShiftJis : 0;
  // Without DM_SQUARE zint may pick a rectangular symbol.
  request.option_3 = DM_SQUARE;
  request.shape = SymbolShape::kMatrix;
  request.quiet = kDataMatrixQuietZone;
  return zint_encode(request, value, length, out, why);
}
