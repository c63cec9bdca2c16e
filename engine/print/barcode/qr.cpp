/*
 * Fills in a zint request for one Shift-JIS value and passes it to zint_encode, which does the
 * encoding and layout. Only the ECI depends on the value, found by scanning its bytes.
 */
#include "engine/print/barcode/qr.h"

#include <zint.h>

#include "engine/print/barcode/zint_symbol.h"
#include "text/sjis.h"

namespace {

constexpr int kEciShiftJis = 20;
constexpr int kQrLevelM = 2;  // zint's option_1: 1 L, 2 M, 3 Q, 4 H

bool in_kanji_mode(unsigned char lead, unsigned char trail) {
  const unsigned code = static_cast<unsigned>(lead) << 8 | trail;
  const bool trail_ok = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  return trail_ok && ((code >= 0x8140 && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEBBF));
}

}  // namespace

bool qr_needs_eci(const char* value, int length) {
  for (int i = 0; i < length; ++i) {
    const unsigned char b = static_cast<unsigned char>(value[i]);
    if (b < 0x80) continue;
    // A lead byte at the very end has no trail to pair with, so it falls through and asks for the
    // ECI.
    if (is_lead_byte(b) && i + 1 < length &&
        in_kanji_mode(b, static_cast<unsigned char>(value[i + 1]))) {
      // Steps over the trail byte, which can itself be 0x80 or more: in 0x88 0x9F the 0x9F must
      // not be judged as a new character.
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

SymbolResult encode_qr(const char* value, int length, SymbolModules* out, const char** why) {
  ZintRequest request{};
  request.symbology = BARCODE_QRCODE;
  request.input_mode = DATA_MODE;
  request.eci = qr_needs_eci(value, length) ? kEciShiftJis : 0;
  request.option_1 = kQrLevelM;
  // Binary data as Shift-JIS: double-byte characters in Kanji mode.
  request.option_3 = ZINT_FULL_MULTIBYTE;
  request.shape = SymbolShape::kMatrix;
  request.quiet = kQrQuietZone;
  return zint_encode(request, value, length, out, why);
}
