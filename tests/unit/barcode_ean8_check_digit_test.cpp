// The EAN-8 check digit: weights 3 and 1 from the left over seven digits, the digit that makes
// the sum a multiple of ten. Expected digits are worked by hand.
#include <gtest/gtest.h>

#include "engine/print/barcode/ean.h"

namespace {

TEST(Ean8CheckDigit, MakesTheWeightedSumOfSevenDigitsAMultipleOfTen) {
  struct Case {
    const char* value;
    char check;
  };
  const Case cases[] = {
      {"9638507", '4'},   // 27+6+9+8+15+0+21 = 86
      {"5512345", '7'},   // 15+5+3+2+9+4+15 = 53
      {"1234567", '0'},   // 3+2+9+4+15+6+21 = 60
      {"0000000", '0'},   // nothing to make up
      {"0000001", '7'},   // the last digit weighs 3
      {"0000010", '9'},   // the sixth weighs 1
      {"96385074", '4'},  // an eighth digit is not counted
  };
  for (const Case& c : cases) EXPECT_EQ(ean8_check_digit(c.value), c.check) << c.value;
}

}  // namespace
