/*
 * Decodes a row of four-state bars into the text of a Japan Post customer barcode.
 * read_customer_bars checks the frame, looks up each group of three bars in kCharacters for its
 * check value, tests the sum, and only then translates the symbols. The first failed check ends
 * the reading with a reason.
 */
#include "tools/mokview/customer_reader.h"

namespace mokview {

namespace {

using B = BarState;
constexpr B F = B::kFull, A = B::kAscender, D = B::kDescender, T = B::kTracker;

struct Character {
  BarState bars[3];
  char symbol;  // '0'-'9', '-', or 'a' + n - 1 for the control code CCn
};

// Japan Post's characters, in the order of their check values 0 to 18.
constexpr Character kCharacters[] = {
    {{F, T, T}, '0'}, {{F, F, T}, '1'}, {{F, D, A}, '2'}, {{D, F, A}, '3'}, {{F, A, D}, '4'},
    {{F, T, F}, '5'}, {{D, A, F}, '6'}, {{A, F, D}, '7'}, {{A, D, F}, '8'}, {{T, F, F}, '9'},
    {{T, F, T}, '-'}, {{D, A, T}, 'a'}, {{D, T, A}, 'b'}, {{A, D, T}, 'c'}, {{T, D, A}, 'd'},
    {{A, T, D}, 'e'}, {{T, A, D}, 'f'}, {{T, T, F}, 'g'}, {{F, F, F}, 'h'},
};
constexpr int kCharacterCount = sizeof kCharacters / sizeof kCharacters[0];
constexpr int kCheckModulus = 19;
constexpr int kDataCharacters = 20;
constexpr int kPostalDigits = 7;
constexpr char kPadding = 'd';  // CC4 fills the characters after the address
constexpr BarState kStart[2] = {F, D};
constexpr BarState kStop[2] = {D, F};

// The check value of the character of bars[0..2], -1 when none matches.
int character_value(const BarState* bars) {
  for (int v = 0; v < kCharacterCount; ++v) {
    const BarState* c = kCharacters[v].bars;
    if (c[0] == bars[0] && c[1] == bars[1] && c[2] == bars[2]) return v;
  }
  return -1;
}

bool fail(const char* reason, const char** why) {
  *why = reason;
  return false;
}

}  // namespace

// why is written only on failure. A refusal can come after check and part of text are stored, so
// out counts only when the result is true.
bool read_customer_bars(const BarState* bars, int count, CustomerReading* out, const char** why) {
  if (count != kCustomerBars) return fail("not 67 bars", why);
  if (bars[0] != kStart[0] || bars[1] != kStart[1]) return fail("no start code", why);
  if (bars[count - 2] != kStop[0] || bars[count - 1] != kStop[1]) return fail("no stop code", why);

  char symbols[kDataCharacters];
  int sum = 0;
  // One round more than the data characters, for the check character: 2 start bars, 21 x 3 and 2
  // stop bars make the 67.
  for (int i = 0; i <= kDataCharacters; ++i) {
    const int v = character_value(bars + 2 + 3 * i);
    if (v < 0) return fail("bars that are no character", why);
    sum += v;
    if (i < kDataCharacters) symbols[i] = kCharacters[v].symbol;
    if (i == kDataCharacters) out->check = v;
  }
  // The check character is part of the sum: data values adding up to 100 need a 14, since 114 is 6
  // x 19.
  if (sum % kCheckModulus != 0) return fail("wrong check character", why);

  int n = 0;
  bool padding = false;
  for (int i = 0; i < kDataCharacters; ++i) {
    const char s = symbols[i];
    if (s == kPadding) {
      padding = true;
      continue;
    }
    if (padding) return fail("characters after the padding", why);
    if (s >= '0' && s <= '9') {
      out->text[n++] = s;
    } else if (s == '-') {
      out->text[n++] = s;
    } else if (s >= 'a' && s <= 'c') {
      // CC1 A-J, CC2 K-T, CC3 U-Z, by the digit that follows.
      const char digit = i + 1 < kDataCharacters ? symbols[i + 1] : 0;
      if (digit < '0' || digit > '9') return fail("control code without its digit", why);
      // 'b' then 3 gives 13, an N; 'c' then 6 gives 26, past Z, so only 0 to 5 pass after 'c'.
      const int letter = (s - 'a') * 10 + (digit - '0');
      if (letter >= 26) return fail("control code and digit that are no letter", why);
      out->text[n++] = static_cast<char>('A' + letter);
      ++i;
    } else {
      return fail("reserved control code", why);
    }
  }
  // This tests the translated text, so a hyphen or letter among the first seven refuses, as does a
  // shorter text.
  for (int i = 0; i < kPostalDigits; ++i) {
    if (i >= n || out->text[i] < '0' || out->text[i] > '9') return fail("no postal code", why);
  }
  // n is at most 20 here, so text needs room for 21 bytes.
  out->text[n] = 0;
  out->length = n;
  return true;
}

}  // namespace mokview
