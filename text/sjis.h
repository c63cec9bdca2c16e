// Shift-JIS byte classes and ASCII letter case, the ground every text operation stands on.
#pragma once
#include <cstddef>

// 1 for a first byte of a double-byte character: 0x81 to 0x9F and 0xE0 to 0xFC.
extern const unsigned char kByteClass[256];

// True when b starts a double-byte character; its second byte belongs to it whatever its value.
inline bool is_lead_byte(unsigned char b) {
  return kByteClass[b] != 0;
}

// A blank is a single byte at or below 0x20 (space, tab, control bytes).
inline bool is_blank_byte(unsigned char b) {
  return b <= 0x20;
}

// c upper-cased when it is one of the single bytes a to z; any other byte unchanged. Callers that
// walk Shift-JIS text skip second bytes themselves.
inline char upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when any of the n bytes is above 127: only such text differs between ASCII-compatible
// character sets.
inline bool has_high_byte(const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(data[i]) >= 0x80) return true;
  }
  return false;
}
