// The symbology families of the layout's barcode items, and the drawing of a linear symbol.
#include "engine/print/barcode/families.h"

#include <cstring>

#include "engine/layout/label_format.h"
#include "engine/print/barcode/codabar.h"
#include "engine/print/barcode/code128.h"
#include "engine/print/barcode/code39.h"
#include "engine/print/barcode/customer.h"
#include "engine/print/barcode/datamatrix.h"
#include "engine/print/barcode/ean.h"
#include "engine/print/barcode/gs1_128.h"
#include "engine/print/barcode/itf14.h"
#include "engine/print/barcode/magnify.h"
#include "engine/print/barcode/modules.h"
#include "engine/print/barcode/qr.h"

// Maps each layout item type to a record of how its symbol is encoded, framed and shown, and draws
// linear symbols into a single row. The EAN, Codabar and Code 39 encoders return a byte count, so
// a template adapts them to the SymbolEncoder signature, which the libzint ones already have. The
// table is indexed by item type, so its order must follow the type numbers. draw_linear_symbol
// does not apply a record's frame, shown or bars_only: the value has to arrive with those already
// applied.
static_assert(kSymbolRowBytes == kPatternBytes, "a symbol row is a label line's bar area");

namespace {

// A linear family of 8 modules a byte: the encoder's bytes as the symbol's one row.
template <int (*Encode)(int, const char*, unsigned char*)>
SymbolResult linear(const char* value, int length, SymbolModules* out, const char** why) {
  (void)why;
  unsigned char* row = out->bits[0];
  const int bytes = Encode(length, value, row);
  out->shape = SymbolShape::kLinear;
  out->rows = 1;
  // Whole bytes are counted, so padding at the end becomes light columns: an EAN-13 symbol returns
  // 12 bytes, 96 columns for its 95 modules.
  out->columns = 8 * bytes;
  return SymbolResult::kDrawn;
}

// Set as bars_only and not as shown, so the text line keeps the value as entered. "490123456789"
// becomes "4901234567894" for the bars; 11 digits stay as they are and draw as the wrong pattern.
void ean13_bars(char* value) {
  add_ean13_check_digit(value);
}

// encode_ean picks the symbol by the length of each group, so both EAN families share it.
const SymbolFamily kEan8{
    "EAN-8", linear<encode_ean>, SymbolShape::kLinear, true, 0, nullptr, nullptr, nullptr, nullptr};
const SymbolFamily kEan13{
    "EAN-13", linear<encode_ean>, SymbolShape::kLinear, true, 0, nullptr, nullptr, ean13_bars,
    nullptr};
const SymbolFamily kCodabar{
    "Codabar", linear<encode_codabar>, SymbolShape::kLinear, true, 0, kCodabarFrame, nullptr,
    nullptr,   codabar_characters};
const SymbolFamily kCode39{
    "Code 39", linear<encode_code39>, SymbolShape::kLinear, true, 0, kCode39Frame, code39_text,
    nullptr,   code39_characters};

// The symbologies of libzint draw their quiet zones themselves.
const SymbolFamily kQr{
    "QR Code", encode_qr, SymbolShape::kMatrix, false, 0, nullptr, nullptr, nullptr, nullptr,
    true,      nullptr};
const SymbolFamily kDataMatrix{"Data Matrix",
                               encode_datamatrix,
                               SymbolShape::kMatrix,
                               false,
                               0,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               true,
                               nullptr};
const SymbolFamily kCode128{
    "Code 128", encode_code128, SymbolShape::kLinear, true, 0, nullptr, nullptr, nullptr,
    nullptr,    true,           code128_text};
const SymbolFamily kGs1128{
    "GS1-128", encode_gs1_128, SymbolShape::kLinear, true, 0, nullptr, nullptr, nullptr,
    nullptr,   true,           gs1_128_text};
const SymbolFamily kItf14{
    "ITF-14", encode_itf14, SymbolShape::kLinear, true, 0, nullptr, nullptr, nullptr, nullptr,
    true,     itf14_text};
const SymbolFamily kCustomer{"customer barcode",
                             encode_customer,
                             SymbolShape::kFourState,
                             false,
                             0,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             true,
                             nullptr};

}  // namespace

// Types 0 to 2 are no symbols, and symbol_family returns nullptr for them.
const SymbolFamily* const kFamilyOfType[kFamilyTypes] = {
    nullptr, nullptr,      nullptr,   &kEan8,   &kEan13, &kCodabar, &kCode39,
    &kQr,    &kDataMatrix, &kCode128, &kGs1128, &kItf14, &kCustomer};
// A renumbered item type would otherwise pick another family's encoder at run time; these
// assertions stop the build instead.
static_assert(kItemEan8 == 3 && kItemEan13 == 4 && kItemCodabar == 5 && kItemCode39 == 6,
              "the families in the order of the item types");
static_assert(kItemQr == 7 && kItemDataMatrix == 8 && kItemCode128 == 9 && kItemGs1128 == 10 &&
                  kItemItf14 == 11 && kItemCustomer == 12 && kFamilyTypes == kItemLastSymbol + 1,
              "the libzint families in the order of the item types");

int draw_linear_symbol(const SymbolFamily& family, const char* value, int magnification,
                       SymbolModules* out) {
  const int length = static_cast<int>(strnlen(value, kMaxCells));
  const char* why = nullptr;
  // The reason left in why is dropped here; the caller learns only that nothing was drawn.
  if (family.encode(value, length, out, &why) != SymbolResult::kDrawn) return -1;
  // For the families wrapped by linear this gives back the encoder's byte count exactly.
  const int bytes = out->columns / 8;
  // Widens row 0 in place: 12 bytes at 3 become 36. A factor above 8, a pattern under 2 bytes or
  // one that would outgrow the row gives -1, which is passed on.
  if (magnification >= 2) return magnify_pattern(out->bits[0], bytes, magnification);
  return bytes;
}
