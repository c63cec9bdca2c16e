// EAN-13 and EAN-8. The digit codes (sets A, B and C, here L, G and R), the parity of the first
// digit, the guard patterns and the check digit weights are those of ISO/IEC 15420.
#include "engine/print/barcode/ean.h"

#include <cstdint>
#include <cstring>

#include "engine/print/barcode/modules.h"

namespace {

// EAN digit codes, 7 modules each, leftmost module in bit 6: the L codes, then the G codes.
constexpr uint8_t kEanLG[2][10] = {{0b0001101, 0b0011001, 0b0010011, 0b0111101, 0b0100011,
                                    0b0110001, 0b0101111, 0b0111011, 0b0110111, 0b0001011},
                                   {0b0100111, 0b0110011, 0b0011011, 0b0100001, 0b0011101,
                                    0b0111001, 0b0000101, 0b0010001, 0b0001001, 0b0010111}};
constexpr const uint8_t (&kEanL)[10] = kEanLG[0];
constexpr const uint8_t (&kEanG)[10] = kEanLG[1];
constexpr uint8_t kEanR[10] = {0b1110010, 0b1100110, 0b1101100, 0b1000010, 0b1011100,
                               0b1001110, 0b1010000, 0b1000100, 0b1001000, 0b1110100};
// EAN-13: for each first digit, which of the six left-hand digits take G codes (bit 5 = 2nd digit).
constexpr uint8_t kEan13Parity[10] = {0b000000, 0b001011, 0b001101, 0b001110, 0b010011,
                                      0b011001, 0b011100, 0b010101, 0b010110, 0b011010};
constexpr const char kEan13Weights[] = "131313131313";
constexpr const char kEan8Weights[] = "3131313";

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool all_digits(const char* text, int n) {
  for (int i = 0; i < n; ++i) {
    if (!is_digit(text[i])) return false;
  }
  return true;
}

// True when the 13 bytes are digits: bytes below 128 that neither fall below '0' nor, with 0x46
// added, reach 128 (no addition or subtraction carries across bytes when no byte is 128 or above).
bool thirteen_digits(const char* text) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  auto digits = [](uint64_t x) {
    return ((x | (x + 0x4646464646464646u) | (x - 0x3030303030303030u)) & kHigh) == 0;
  };
  uint64_t first;
  uint64_t last;
  std::memcpy(&first, text, 8);
  std::memcpy(&last, text + 5, 8);
  return digits(first) && digits(last);
}

// 95 modules in 12 bytes from byte `at`.
void draw_ean13(const char* digits, unsigned char* pattern, int at) {
  if (at < 0 || at + 12 > kPatternBytes) {
    int m = at * 8;
    put_modules(pattern, m, 0b101, 3);
    m += 3;
    uint8_t parity = kEan13Parity[digits[0] - '0'];
    for (int i = 1; i <= 6; ++i, m += 7) {
      int d = digits[i] - '0';
      bool even = (parity >> (6 - i)) & 1u;
      put_modules(pattern, m, even ? kEanG[d] : kEanL[d], 7);
    }
    put_modules(pattern, m, 0b01010, 5);
    m += 5;
    for (int i = 7; i <= 12; ++i, m += 7) put_modules(pattern, m, kEanR[digits[i] - '0'], 7);
    put_modules(pattern, m, 0b101, 3);
    return;
  }
  // The 50 modules up to the centre guard and the 45 after it, each gathered in a 64-bit number,
  // then stored as 12 bytes from the leftmost module (the last module of the twelfth byte a
  // space); the bytes were zero.
  const unsigned parity = kEan13Parity[digits[0] - '0'];
  uint64_t left = 0b101;
  for (int i = 1; i <= 6; ++i) {
    const int d = digits[i] - '0';
    left = (left << 7) | kEanLG[(parity >> (6 - i)) & 1u][d];
  }
  left = (left << 5) | 0b01010;
  uint64_t right = 0;
  for (int i = 7; i <= 12; ++i) right = (right << 7) | kEanR[digits[i] - '0'];
  right = (((right << 3) | 0b101) << 1);
  // The 96 modules are left << 46 | right: their top 64 and their last 32.
  const uint64_t top = (left << 14) | (right >> 32);
  const uint32_t last = static_cast<uint32_t>(right);
  unsigned char* out = pattern + at;
  const uint64_t top_bytes = __builtin_bswap64(top);
  const uint32_t last_bytes = __builtin_bswap32(last);
  std::memcpy(out, &top_bytes, 8);
  std::memcpy(out + 8, &last_bytes, 4);
}

// 67 modules in 9 bytes from byte `at`.
void draw_ean8(const char* digits, unsigned char* pattern, int at) {
  int m = at * 8;
  put_modules(pattern, m, 0b101, 3);
  m += 3;
  for (int i = 0; i < 4; ++i, m += 7) put_modules(pattern, m, kEanL[digits[i] - '0'], 7);
  put_modules(pattern, m, 0b01010, 5);
  m += 5;
  for (int i = 4; i < 8; ++i, m += 7) put_modules(pattern, m, kEanR[digits[i] - '0'], 7);
  put_modules(pattern, m, 0b101, 3);
}

}  // namespace

namespace {

// The check digit under `weights` (one digit for each character counted): each character counts
// by its distance from 0, as a digit does; the sum stops at the end of a shorter value.
template <size_t N>
char check_digit(const char* value, const char (&weights)[N]) {
  int sum = 0;
  for (size_t i = 0; i + 1 < N && value[i] != 0; ++i) {
    sum += (static_cast<unsigned char>(value[i]) - '0') * (weights[i] - '0');
  }
  int rest = sum % 10;
  if (rest < 0) rest += 10;
  return static_cast<char>('0' + (10 - rest) % 10);
}

}  // namespace

char ean13_check_digit(const char* value) {
  return check_digit(value, kEan13Weights);
}

char ean8_check_digit(const char* value) {
  return check_digit(value, kEan8Weights);
}

void add_ean13_check_digit(char* value) {
  const size_t length = strnlen(value, 13);
  if (length < 12) return;
  value[12] = ean13_check_digit(value);
  if (length == 12) value[13] = 0;
}

int encode_ean(int length, const char* value, unsigned char* pattern) {
  // The usual value: 13 digits and nothing else, one EAN-13 symbol at byte 0, the rest of its
  // 26 bytes cleared.
  int n = usable_length(length, value);
  if (n == 13 && thirteen_digits(value)) {
    std::memset(pattern + 12, 0, 14);
    draw_ean13(value, pattern, 0);
    return 12;
  }
  std::memset(pattern, 0, static_cast<size_t>(2 * n));
  int result = 0;
  int groups = 0;
  int i = 0;
  while (i < n && groups < kMaxGroups) {
    if (static_cast<unsigned char>(value[i]) < '0') {
      ++i;
      continue;
    }
    int start = i;
    while (i < n && static_cast<unsigned char>(value[i]) >= '0') ++i;
    int size = i - start;
    int at = 2 * start;
    ++groups;
    // A group of the length of a symbol that holds anything but digits is drawn as a wrong one.
    if (size == 13 && all_digits(value + start, 13)) {
      draw_ean13(value + start, pattern, at);
      result = at + 12;
    } else if (size == 8 && all_digits(value + start, 8)) {
      draw_ean8(value + start, pattern, at);
      result = at + 9;
    } else {
      std::memset(pattern + at, 204, static_cast<size_t>(size));
      result = at + size;
    }
  }
  return result;
}
