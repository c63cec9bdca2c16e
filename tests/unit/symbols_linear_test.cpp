// Code 128, GS1-128 and ITF-14 through libzint, read back by zbarimg; the refusals, the text
// lines and the check digits worked by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/print/barcode/code128.h"
#include "engine/print/barcode/gs1_128.h"
#include "engine/print/barcode/itf14.h"
#include "tests/unit/sjis_literal.h"
#include "tests/unit/symbols_test_util.h"

namespace {

using symbols_test::module_at;

struct Read {
  SymbolResult result;
  SymbolModules modules;
  const char* why = nullptr;
};

Read encode(SymbolEncoder encoder, const std::string& value) {
  Read r;
  r.result = encoder(value.data(), static_cast<int>(value.size()), &r.modules, &r.why);
  return r;
}

// The quiet zones are light and the symbol starts and ends with a bar just inside them.
void expect_quiet_zones(const SymbolModules& m, int quiet) {
  ASSERT_EQ(m.rows, 1);
  for (int c = 0; c < quiet; ++c) {
    EXPECT_FALSE(module_at(m, 0, c)) << c;
    EXPECT_FALSE(module_at(m, 0, m.columns - 1 - c)) << c;
  }
  EXPECT_TRUE(module_at(m, 0, quiet));
  EXPECT_TRUE(module_at(m, 0, m.columns - 1 - quiet));
}

// What zbarimg reads in the symbol drawn 3 pixels a module.
symbols_test::ZbarSymbol zbar_of(const SymbolModules& m, const symbols_test::ScratchDir& dir) {
  const std::string image = dir.path("linear.pbm");
  symbols_test::write_file(image, symbols_test::pbm_of(m, 3, 12));
  const auto found = symbols_test::zbar_read(image);
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? symbols_test::ZbarSymbol{} : found[0];
}

struct ReadCase {
  std::string value;
  std::string read;  // what a reader transmits
};

TEST(SymbolsCode128, ReadBackAsTheValue) {
  if (!symbols_test::have_tool("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  const std::string cases[] = {
      "ABC123",
      "Hello, World!",
      "0123456789012",            // code set C
      "lower case ~{|}` and 77",  // code set B with a digit pair
      "part-0042/A 1234567890 x",
      std::string(60, 'a'),  // zint's limit: 60 symbol characters
      std::string(120, '9'),
  };
  symbols_test::ScratchDir dir;
  for (const std::string& value : cases) {
    Read r = encode(encode_code128, value);
    ASSERT_EQ(r.result, SymbolResult::kDrawn) << value << ": " << r.why;
    EXPECT_EQ(r.modules.shape, SymbolShape::kLinear);
    expect_quiet_zones(r.modules, kCode128QuietZone);
    const auto read = zbar_of(r.modules, dir);
    EXPECT_EQ(read.type, "CODE-128") << value;
    EXPECT_FALSE(read.gs1) << value;
    EXPECT_EQ(read.data, value);
  }
}

TEST(SymbolsCode128, RefusesWhatItCannotHold) {
  struct Case {
    std::string value;
    SymbolResult result;
  } cases[] = {
      {utf8_to_sjis("東京"), SymbolResult::kRefused},
      {utf8_to_sjis("ｶﾅ"), SymbolResult::kRefused},
      {"ABC\xE9", SymbolResult::kRefused},  // Latin-1 é: a reader would show another character
      {"", SymbolResult::kRefused},
      {std::string(61, 'a'), SymbolResult::kTooBig},
      {std::string(121, '9'), SymbolResult::kTooBig},
  };
  for (const Case& c : cases) {
    Read r = encode(encode_code128, c.value);
    EXPECT_EQ(r.result, c.result) << c.value;
    ASSERT_NE(r.why, nullptr);
  }
}

TEST(SymbolsGs1128, ReadBackWithFnc1AndSeparators) {
  if (!symbols_test::have_tool("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  const ReadCase cases[] = {
      // Fixed-length elements (01, 17) need no separator; the variable one (10) is last.
      {"(01)04901234567894(17)271231(10)LOT1", "01049012345678941727123110LOT1"},
      {"(01)04901234567894(10)LOT1(17)271231",
       "010490123456789410LOT1\x1D"
       "17271231"},
      {"(21)ABC123(10)LOT-7",
       "21ABC123\x1D"
       "10LOT-7"},
      // SSCC of 12345678901234567: weights 3 1 3 ... from the right give 155, check digit 5.
      {"(00)123456789012345675", "00123456789012345675"},
      {"(99)INTERNAL/42", "99INTERNAL/42"},
  };
  symbols_test::ScratchDir dir;
  for (const ReadCase& c : cases) {
    Read r = encode(encode_gs1_128, c.value);
    ASSERT_EQ(r.result, SymbolResult::kDrawn) << c.value << ": " << r.why;
    expect_quiet_zones(r.modules, kGs1128QuietZone);
    const auto read = zbar_of(r.modules, dir);
    EXPECT_EQ(read.type, "CODE-128") << c.value;
    EXPECT_TRUE(read.gs1) << c.value;  // FNC1 in first position
    EXPECT_EQ(read.data, c.read);
  }
}

TEST(SymbolsGs1128, RefusesElementsThatFailTheirChecks) {
  struct Case {
    const char* value;
    SymbolResult result;
    const char* reason;  // a word the reason holds
  } cases[] = {
      {"(01)04901234567890", SymbolResult::kRefused, "check digit"},  // 4 is right
      {"(00)123456789012345670", SymbolResult::kRefused, "check digit"},
      {"(23)1", SymbolResult::kRefused, "AI"},
      {"(01)0490123456789", SymbolResult::kRefused, "length"},
      {"(17)2712310", SymbolResult::kRefused, "length"},
      {"(17)271331", SymbolResult::kRefused, "AI"},  // month 13
      {"(10)LOT 1", SymbolResult::kRefused, "AI"},   // a space is not in the AI's set
      {"0104901234567894", SymbolResult::kRefused, "parentheses"},
      {"(10)\xB6", SymbolResult::kRefused, "ASCII"},
      {"", SymbolResult::kRefused, ""},
      // 49 characters of AIs and data: one more than GS1-128 holds.
      {"(01)04901234567894(10)12345678901234567890(21)123456789", SymbolResult::kTooBig, "48"},
  };
  for (const Case& c : cases) {
    Read r = encode(encode_gs1_128, c.value);
    EXPECT_EQ(r.result, c.result) << c.value;
    ASSERT_NE(r.why, nullptr) << c.value;
    EXPECT_NE(std::strstr(r.why, c.reason), nullptr) << c.value << ": " << r.why;
  }
  // 48 characters still fit.
  Read r = encode(encode_gs1_128, "(01)04901234567894(10)12345678901234567890(21)12345678");
  EXPECT_EQ(r.result, SymbolResult::kDrawn) << r.why;
}

TEST(SymbolsItf14, ReadBackWithTheCheckDigit) {
  if (!symbols_test::have_tool("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  // Check digits by hand: weights 3 1 3 ... from the right of the 13 digits, then up to a ten.
  const ReadCase cases[] = {
      {"1490123456789", "14901234567891"},   // 3*35 + 24 = 129
      {"14901234567899", "14901234567891"},  // the 14th is replaced
      {"0490123456789", "04901234567894"},   // 3*34 + 24 = 126
      {"1234567890123", "12345678901231"},   // 3*29 + 22 = 109
      {"0000000000000", "00000000000000"},
  };
  symbols_test::ScratchDir dir;
  for (const ReadCase& c : cases) {
    Read r = encode(encode_itf14, c.value);
    ASSERT_EQ(r.result, SymbolResult::kDrawn) << c.value << ": " << r.why;
    // Start 4 narrow, 14 digits of 3 narrow and 2 wide (3 modules), stop wide, narrow, narrow.
    EXPECT_EQ(r.modules.columns, 4 + 14 * 9 + 5 + 2 * kItf14QuietZone);
    expect_quiet_zones(r.modules, kItf14QuietZone);
    // Every bar and space is 1 or 3 modules wide: 3:1.
    for (int c0 = kItf14QuietZone; c0 < r.modules.columns - kItf14QuietZone;) {
      int c1 = c0;
      while (c1 < r.modules.columns && module_at(r.modules, 0, c1) == module_at(r.modules, 0, c0)) {
        ++c1;
      }
      if (c1 < r.modules.columns - kItf14QuietZone) {
        EXPECT_TRUE(c1 - c0 == 1 || c1 - c0 == 3) << c.value << " at " << c0;
      }
      c0 = c1;
    }
    const auto read = zbar_of(r.modules, dir);
    EXPECT_EQ(read.type, "I2/5") << c.value;
    EXPECT_EQ(read.data, c.read);
    char text[32];
    EXPECT_EQ(itf14_text(c.value.data(), static_cast<int>(c.value.size()), text, sizeof text), 14);
    EXPECT_STREQ(text, c.read.c_str());
  }
}

TEST(SymbolsItf14, RefusesAnythingButThirteenOrFourteenDigits) {
  const std::string full_width_zero = "\x82\x4F";
  const std::string cases[] = {"149012345678",
                               "149012345678901",
                               "14901234567A9",
                               "1490123 56789",
                               "",
                               "-490123456789",
                               full_width_zero + "490123456789"};
  for (const std::string& value : cases) {
    Read r = encode(encode_itf14, value);
    EXPECT_EQ(r.result, SymbolResult::kRefused) << value;
    EXPECT_NE(r.why, nullptr);
    char text[32] = "x";
    EXPECT_EQ(itf14_text(value.data(), static_cast<int>(value.size()), text, sizeof text), 0);
    EXPECT_STREQ(text, "");
  }
}

TEST(SymbolsGtin, CheckDigitsWorkedByHand) {
  struct Case {
    const char* digits;
    char check;
  } cases[] = {
      {"1490123456789", '1'},      // GTIN-14
      {"490123456789", '4'},       // GTIN-13 (JAN): 3*34 + 24 = 126
      {"12345678901234567", '5'},  // SSCC
      {"4901234", '7'},            // GTIN-8: 3*(4+0+2+4) + (9+1+3) = 43
      {"0000000000000", '0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gtin_check_digit(c.digits, static_cast<int>(std::strlen(c.digits))), c.check)
        << c.digits;
  }
}

TEST(SymbolsText, LinesUnderTheSymbols) {
  char text[64];
  EXPECT_EQ(code128_text("ABC-123", 7, text, sizeof text), 7);
  EXPECT_STREQ(text, "ABC-123");
  const char* gs1 = "(01)04901234567894(17)271231(10)LOT1";
  EXPECT_EQ(gs1_128_text(gs1, static_cast<int>(std::strlen(gs1)), text, sizeof text),
            static_cast<int>(std::strlen(gs1)));
  EXPECT_STREQ(text, gs1);
  // A short buffer gets what fits and its terminator.
  char small[4];
  EXPECT_EQ(code128_text("ABCDEF", 6, small, sizeof small), 3);
  EXPECT_STREQ(small, "ABC");
}

}  // namespace
