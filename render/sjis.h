// Shift-JIS byte classes as the printer sees them.
#pragma once

#include "text/sjis.h"

namespace render {

// A byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
using ::is_lead_byte;

// A byte that may follow a lead byte.
inline bool is_trail_byte(unsigned char b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

}  // namespace render
