// What the picture needs to know of the printer codes.
#include "engine/print/page/code_facts.h"

#include <cstring>

#include "engine/layout/printer_codes.h"
#include "text/textops.h"

bool reduced_by_graphics() {
  PrinterCode& reduced = printer_codes_state.p_code[kCodeReducedOn];
  char* text = reinterpret_cast<char*>(reduced.bytes);
  int length = static_cast<int>(strnlen(text, kCodeBytes));
  for (int i = 0; i < length;) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // Both bytes of a double-byte character are skipped, so a second byte that looks like a letter
    // is not changed.
    if (is_lead_byte(b)) {
      i += 2;
    } else if (b <= ' ') {
      break;
    } else {
      text[i] = upper_ascii(text[i]);
      ++i;
    }
  }
  // The length is the whole entry's: "16dot98" matches once upper-cased, but not with more bytes
  // after it.
  return length == 7 && std::memcmp(text, "16DOT98", 7) == 0 &&
         printer_codes_state.p_code[kCodeGraphics].count > 0;
}
