// Reads the bars of a Japan Post customer barcode back to its characters: the read-back's own
// decoder of the 4-state symbol, written from Japan Post's table of 3-bar characters.
#pragma once

namespace mokview {

// The four bars of the symbol, by the parts of the bar's height they cover.
enum class BarState {
  kFull,       // ascender, tracker and descender (the long bar)
  kAscender,   // tracker and the part above it
  kDescender,  // tracker and the part below it
  kTracker,    // the middle part alone (the timing bar)
};

constexpr int kCustomerBars = 67;  // start 2, 20 characters and the check character 3 each, stop 2
constexpr int kCustomerTextMax = 20;

struct CustomerReading {
  char text[kCustomerTextMax + 1];  // postal code and address, letters decoded, no padding
  int length;
  int check;  // the check character's value (0 to 18)
};

// Decodes the 67 bars of one symbol, left to right: the start and stop characters, the 20
// characters (a control code CC1 to CC3 and a digit read as one letter, the padding CC4 dropped)
// and the check character, whose value makes the sum of all 21 values a multiple of 19. Returns
// true with the reading in *out; false with *why set to a short static text when the bars are not
// such a symbol (count, start or stop, a bar group that is no character, a misplaced control code,
// a wrong check character, no 7-digit postal code first).
bool read_customer_bars(const BarState* bars, int count, CustomerReading* out, const char** why);

}  // namespace mokview
