// Decimal numbers as definition lines and arguments write them.
#include "text/decimal.h"

int32_t decimal32(const char* text) {
  if (text == nullptr) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0 && *p <= ' ') ++p;  // blanks: bytes up to 32
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // Unsigned arithmetic wraps instead of overflowing; the low 32 bits are kept.
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10u + static_cast<uint32_t>(*p - '0');
    ++p;
  }
  // Negating modulo 2^32 also covers the lowest value: "-2147483648" leaves 0x80000000, which the
  // cast reads as the smallest int32_t.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int64_t decimal64(const char* text) {
  if (text == nullptr) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0 && *p <= ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  constexpr uint64_t kMost = static_cast<uint64_t>(INT64_MAX);
  uint64_t value = 0;
  while (*p >= '0' && *p <= '9') {
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    // The limit is tested by division before multiplying, so the product cannot wrap. After
    // 922337203685477580 a 7 gives exactly INT64_MAX; an 8 would pass it and is held there, as are
    // further digits.
    value = value > (kMost - digit) / 10u ? kMost : value * 10u + digit;
    ++p;
  }
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

int16_t decimal16(const char* text) {
  // 65536 divides 2^32, so a wrap in decimal32 leaves these 16 bits right: "40000" gives -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(decimal32(text))));
}
