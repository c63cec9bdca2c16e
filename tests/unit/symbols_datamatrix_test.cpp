// Data Matrix ECC 200 through libzint, read back by dmtxread: the value's bytes, ECI 20 first
// where one is above 0x7F, the smallest square symbol, one light module around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/print/barcode/datamatrix.h"
#include "tests/unit/sjis_literal.h"
#include "tests/unit/symbols_test_util.h"

namespace {

using symbols_test::module_at;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool has_high_byte(const std::string& s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

constexpr int kEciCodeword = 241;
constexpr int kEci20Codeword = 21;  // ECI n is written as the codeword n + 1

struct DmCase {
  const char* name;
  std::string value;  // Shift-JIS bytes
  int columns;        // modules across with the quiet zone; 0: any
};

TEST(SymbolsDataMatrix, ReadBackAsTheSameBytes) {
  if (!symbols_test::have_tool("dmtxread")) GTEST_SKIP() << "dmtxread is not installed";
  const DmCase cases[] = {
      // "A" is one codeword: the 10 x 10 symbol (3 data codewords).
      {"one letter", "A", 10 + 2},
      {"ascii", "MOK part 0042-A/7", 0},
      {"kanji", utf8_to_sjis("東京都港区芝公園"), 0},
      {"half-width kana", utf8_to_sjis("ｶﾀｶﾅ ﾃｽﾄ"), 0},
      {"mixed", utf8_to_sjis("部品 No.42 ｶﾞｲﾄﾞ"), 0},
      {"long kanji", utf8_to_sjis(repeat("東京都港区芝公園四丁目", 20)), 0},
      // 2608 digits, two a codeword, fill the 1304 data codewords of 132 x 132 (libdmtx misreads
      // the 144 x 144 symbol, whose last two blocks are shorter).
      {"132 x 132 of digits", std::string(2608, '7'), 132 + 2},
  };
  symbols_test::ScratchDir dir;
  for (const DmCase& c : cases) {
    SCOPED_TRACE(c.name);
    SymbolModules m;
    const char* why = nullptr;
    ASSERT_EQ(encode_datamatrix(c.value.data(), static_cast<int>(c.value.size()), &m, &why),
              SymbolResult::kDrawn)
        << why;
    EXPECT_EQ(m.shape, SymbolShape::kMatrix);
    EXPECT_EQ(m.rows, m.columns);  // square sizes only
    if (c.columns != 0) {
      EXPECT_EQ(m.columns, c.columns);
    }
    // The quiet zone is light; the L of the finder runs down the left and along the bottom.
    for (int i = 0; i < m.columns; ++i) {
      ASSERT_FALSE(module_at(m, 0, i) || module_at(m, m.rows - 1, i) || module_at(m, i, 0) ||
                   module_at(m, i, m.columns - 1));
    }
    for (int i = 1; i < m.columns - 1; ++i) {
      ASSERT_TRUE(module_at(m, i, 1) && module_at(m, m.rows - 2, i)) << i;
    }
    const std::string image = dir.path("dm.pbm");
    symbols_test::write_file(image, symbols_test::pbm_of(m, 4, 16));
    const bool high = has_high_byte(c.value);
    const std::vector<int> codewords = symbols_test::dmtx_codewords(image);
    ASSERT_GE(codewords.size(), 2u);
    if (high) {
      EXPECT_EQ(codewords[0], kEciCodeword);
      EXPECT_EQ(codewords[1], kEci20Codeword);
      EXPECT_EQ(symbols_test::dmtx_read(image), "\x14" + c.value);
    } else {
      EXPECT_NE(codewords[0], kEciCodeword);
      EXPECT_EQ(symbols_test::dmtx_read(image), c.value);
    }
  }
}

// 144 x 144 holds 1558 data codewords: 3116 digits, two a codeword.
TEST(SymbolsDataMatrix, BeyondTheLargestSquareIsTooBig) {
  SymbolModules m;
  const char* why = nullptr;
  const std::string largest(3116, '7');
  ASSERT_EQ(encode_datamatrix(largest.data(), 3116, &m, &why), SymbolResult::kDrawn);
  EXPECT_EQ(m.columns, 144 + 2);
  const std::string values[] = {std::string(3117, '7'), std::string(1559, '\xB6')};
  for (const std::string& value : values) {
    EXPECT_EQ(encode_datamatrix(value.data(), static_cast<int>(value.size()), &m, &why),
              SymbolResult::kTooBig)
        << value.size();
    EXPECT_NE(why, nullptr);
  }
}

}  // namespace
