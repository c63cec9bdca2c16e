// Barcode values into module patterns by family kind, through the family table.
#include "engine/print/barcode/barcode.h"

#include <cstring>

#include "engine/layout/label_format.h"
#include "engine/print/barcode/families.h"

namespace {

// The family of a kind: EAN-13's encoder draws EAN-8 groups too.
const SymbolFamily* family_of(int kind) {
  switch (kind) {
    case kBarcodeEan:
      return symbol_family(kItemEan13);
    case kBarcodeCode39:
      return symbol_family(kItemCode39);
    case kBarcodeCodabar:
      return symbol_family(kItemCodabar);
    default:
      return nullptr;
  }
}

SymbolModules drawn;

}  // namespace

int encode_barcode(int kind, const char* value, unsigned char* pattern, int magnification) {
  const SymbolFamily* family = family_of(kind);
  if (family == nullptr) return 0;
  std::memset(drawn.bits[0], 0, sizeof drawn.bits[0]);
  const int bytes = draw_linear_symbol(*family, value, magnification, &drawn);
  std::memcpy(pattern, drawn.bits[0], kPatternBytes);
  return bytes;
}

const char* barcode_characters(int kind) {
  if (kind != kBarcodeCode39 && kind != kBarcodeCodabar) return nullptr;
  return family_of(kind)->characters();
}
