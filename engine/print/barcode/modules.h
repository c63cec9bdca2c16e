// Module patterns shared by the barcode families: 8 modules a byte, most significant bit first,
// and the bar and space widths of the families drawn with narrow and wide elements.
#pragma once
#include <cstdint>

constexpr int kPatternBytes = 272;
constexpr int kMaxCells = kPatternBytes / 2;  // characters of a value that fit the pattern area
constexpr int kMaxGroups = 29;                // values of one slot drawn at most

// A module pattern of up to 16 modules, leftmost module in bit 15.
struct Elements {
  uint16_t bits;
  int8_t modules;
};

// Bars and spaces alternating from a bar, n narrow (1 module), w wide (3 modules), then one
// narrow space as the gap between characters.
inline constexpr Elements build_elements(const char* widths) {
  Elements e{0, 0};
  bool bar = true;
  for (const char* p = widths; *p != 0; ++p) {
    int width = *p == 'w' ? 3 : 1;
    for (int i = 0; i < width; ++i) {
      if (bar) e.bits |= static_cast<uint16_t>(0x8000 >> e.modules);
      ++e.modules;
    }
    bar = !bar;
  }
  ++e.modules;
  return e;
}

template <int N>
struct ElementTable {
  Elements entry[N];
  constexpr ElementTable(const char* const (&widths)[N]) : entry{} {
    for (int i = 0; i < N; ++i) entry[i] = build_elements(widths[i]);
  }
};

// Ors `count` modules (leftmost in bit count - 1) into a cleared pattern from module `at` on;
// modules past the pattern area are dropped.
void put_modules(unsigned char* pattern, int at, uint32_t bits, int count);
// The value's length, at most `length` and never past its terminator or the pattern area.
int usable_length(int length, const char* value);
// Position (from 1) of c in text, 0 when it is not there.
int char_index(const char* text, char c);
