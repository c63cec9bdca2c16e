// Decimal numbers of definition lines and arguments.
#include <gtest/gtest.h>

#include <cstdint>

#include "text/decimal.h"

namespace {

// Both readers skip leading blanks, take one sign and stop at the first byte that is no digit;
// with no digit straight after the sign the result is 0. The 16-bit reader keeps the low 16 bits
// of the same value, so 70000 gives 70000 - 65536 = 4464 and -32769 wraps round to 32767.
TEST(Decimal, ReadsBlanksSignAndDigits) {
  struct Case {
    const char* text;
    int32_t wide;
    int16_t narrow;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 0, 0},
      {"0", 0, 0},
      {"12", 12, 12},
      {"   12", 12, 12},
      {"\t\r 7", 7, 7},
      {"+7", 7, 7},
      {"-7", -7, -7},
      {"- 7", 0, 0},
      {"+", 0, 0},
      {"--7", 0, 0},
      {"12abc", 12, 12},
      {"12 34", 12, 12},
      {"007", 7, 7},
      {"32767", 32767, 32767},
      {"32768", 32768, -32768},
      {"65535", 65535, -1},
      {"70000", 70000, 4464},
      {"-32769", -32769, 32767},
      {"2147483647", 2147483647, -1},
      {"-2147483648", INT32_MIN, 0},
      {"123456789", 123456789, -13035},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decimal32(c.text), c.wide);
    EXPECT_EQ(decimal16(c.text), c.narrow);
  }
}

TEST(Decimal, LongDigitRunsDoNotOverflow) {
  // 4294967296 + 5 wraps to 5 in 32 bits; no undefined overflow on the way.
  EXPECT_EQ(decimal32("4294967301"), 5);
  // A null pointer reads as 0, the same as empty text.
  EXPECT_EQ(decimal32(nullptr), 0);
}

}  // namespace
