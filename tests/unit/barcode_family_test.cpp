// The family table of the barcode items and the check digits it exposes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/layout/label_format.h"
#include "engine/print/barcode/ean.h"
#include "engine/print/barcode/families.h"

namespace {

TEST(SymbolFamily, EachBarcodeItemTypeHasItsFamilyAndFrame) {
  struct Case {
    int type;
    const char* name;
    const char* frame;  // nullptr: the value stands unframed
  } cases[] = {{kItemEan8, "EAN-8", nullptr},
               {kItemEan13, "EAN-13", nullptr},
               {kItemCodabar, "Codabar", "a"},
               {kItemCode39, "Code 39", "*"}};
  for (const Case& c : cases) {
    const SymbolFamily* family = symbol_family(c.type);
    ASSERT_NE(family, nullptr) << c.name;
    EXPECT_STREQ(family->name, c.name);
    EXPECT_EQ(family->shape, SymbolShape::kLinear) << c.name;
    EXPECT_TRUE(family->text_line) << c.name;
    if (c.frame == nullptr) {
      EXPECT_EQ(family->frame, nullptr) << c.name;
    } else {
      EXPECT_STREQ(family->frame, c.frame) << c.name;
    }
  }
}

TEST(SymbolFamily, TextItemsAndEmptySlotsHaveNone) {
  for (int type :
       {int{kItemEmpty}, int{kItemNewline}, int{kItemText}, kItemLastSymbol + 1, -1, 1000})
    EXPECT_EQ(symbol_family(type), nullptr) << type;
}

// Code 39 bars and text show the first word upper-cased; EAN-13 bars alone take the check digit.
TEST(SymbolFamily, ValuesAsTheSymbolAndItsTextShowThem) {
  char code39[kLineSize] = "*ab c*";
  symbol_family(kItemCode39)->shown(code39);
  EXPECT_STREQ(code39, "*AB c*");
  char ean13[kLineSize] = "490123456789";
  EXPECT_EQ(symbol_family(kItemEan13)->shown, nullptr);
  symbol_family(kItemEan13)->bars_only(ean13);
  EXPECT_STREQ(ean13, "4901234567894");
  EXPECT_EQ(symbol_family(kItemEan8)->bars_only, nullptr);
  // The 43 data characters of Code 39 (ISO/IEC 16388) and its start and stop *, no lower case.
  const char* code39_set = symbol_family(kItemCode39)->characters();
  EXPECT_EQ(std::strlen(code39_set), 44u);
  for (char c : std::string("09AZ-. $/+%*")) EXPECT_NE(std::strchr(code39_set, c), nullptr) << c;
  EXPECT_EQ(std::strchr(code39_set, 'a'), nullptr);
  EXPECT_EQ(symbol_family(kItemEan13)->characters, nullptr);
}

// The encoders' row: a linear symbol of one row, its columns the bytes drawn, the modules past
// the symbol in its last byte light.
TEST(SymbolFamily, EncodersDrawOneRowOfWholeBytes) {
  static SymbolModules out;
  std::memset(&out.bits[0], 0xFF, sizeof out.bits[0]);
  const char* why = nullptr;
  const char value[] = "49123457";  // EAN-8: 67 modules in 9 bytes
  ASSERT_EQ(symbol_family(kItemEan8)->encode(value, 8, &out, &why), SymbolResult::kDrawn);
  EXPECT_EQ(out.rows, 1);
  EXPECT_EQ(out.columns, 72);
  EXPECT_EQ(out.bits[0][0] >> 5, 0b101);  // the start guard
  EXPECT_EQ(out.bits[0][8], 0b10100000);  // modules 64 to 66 the end guard 101, then light
}

// Widened by the item's magnification; -1 where the widened symbol leaves the bar area.
TEST(SymbolFamily, DrawnWidenedAsTheMagnificationSays) {
  static SymbolModules out;
  const SymbolFamily& ean = *symbol_family(kItemEan13);
  EXPECT_EQ(draw_linear_symbol(ean, "4901234567894", 1, &out), 12);
  EXPECT_EQ(out.bits[0][0], 0b10100010);  // guard 101, then L code of 9: 0001011
  EXPECT_EQ(draw_linear_symbol(ean, "4901234567894", 2, &out), 24);
  EXPECT_EQ(out.bits[0][0], 0b11001100);
  EXPECT_EQ(out.bits[0][1], 0b00001100);
  EXPECT_EQ(draw_linear_symbol(ean, std::string(136, '1').c_str(), 3, &out), -1);
}

// Check digits by hand: weights 3 and 1 from the first digit on (EAN-8), 1 and 3 (EAN-13).
TEST(CheckDigit, Ean8IsWhatTheWeightedSumLacksToATen) {
  struct Case {
    const char* value;
    char digit;
  } cases[] = {{"9638507", '4'},                     // 27+6+9+8+15+0+21 = 86
               {"5512345", '7'},                     // 15+5+3+2+9+4+15 = 53
               {"7351353", '7'},                     // 21+3+15+1+9+5+9 = 63
               {"0000000", '0'}, {"96385074", '4'},  // an eighth character is not counted
               {"12", '5'}};                         // only what is there: 3+2 = 5
  for (const Case& c : cases) EXPECT_EQ(ean8_check_digit(c.value), c.digit) << c.value;
}

}  // namespace
