// QR Code through libzint, read back by zbarimg: Shift-JIS values of every kind come out as the
// same characters, in the smallest version at level M, with the quiet zone around.
#include <gtest/gtest.h>

#include <string>

#include "engine/print/barcode/qr.h"
#include "tests/unit/sjis_literal.h"
#include "tests/unit/symbols_test_util.h"

namespace {

using symbols_test::module_at;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The quiet zone is light, and the top left finder pattern's top row (7 dark modules) starts
// right after it.
void expect_quiet_zone(const SymbolModules& m, int quiet) {
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.columns; ++c) {
      const bool inside = r >= quiet && r < m.rows - quiet && c >= quiet && c < m.columns - quiet;
      if (!inside) {
        ASSERT_FALSE(module_at(m, r, c)) << "row " << r << " column " << c;
      }
    }
  }
  for (int c = quiet; c < quiet + 7; ++c) EXPECT_TRUE(module_at(m, quiet, c)) << c;
  EXPECT_FALSE(module_at(m, quiet, quiet + 7));
}

// The error correction level of the format information beside the top left finder (ISO/IEC
// 18004: 15 bits read along row 8 and up column 8, masked with 101010000010010; the first two
// are the level: 01 L, 00 M, 11 Q, 10 H).
int level_bits(const SymbolModules& m, int quiet) {
  auto dark = [&](int x, int y) { return module_at(m, quiet + y, quiet + x) ? 1 : 0; };
  int bits = 0;
  for (int x = 0; x < 6; ++x) bits = bits << 1 | dark(x, 8);
  bits = bits << 1 | dark(7, 8);
  bits = bits << 1 | dark(8, 8);
  bits = bits << 1 | dark(8, 7);
  for (int y = 5; y >= 0; --y) bits = bits << 1 | dark(8, y);
  return ((bits ^ 0x5412) >> 13) & 3;
}
constexpr int kLevelM = 0;

struct QrCase {
  const char* name;
  std::string utf8;  // the value, written here in UTF-8 and encoded as Shift-JIS
  int columns;       // modules across with the quiet zone; 0: any
};

TEST(SymbolsQr, ReadBackAsTheSameCharacters) {
  if (!symbols_test::have_tool("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  const QrCase cases[] = {
      {"ascii", "MOK-1234 label/shelf 7", 0},
      {"digits", "01234567890123456789", 0},
      // 8 Kanji in Kanji mode are 116 bits: version 1 at level M (byte mode would need 2).
      {"kanji", "東京都港区芝公園", 21 + 8},
      {"half-width kana", "ｶﾀｶﾅ ﾃｽﾄ", 0},
      {"kana after kanji", "東京ｶﾀｶﾅ", 0},
      {"kanji after one ascii byte", "A東京都", 0},
      {"second byte 0x5C", "ソ表能十", 0},
      {"full-width letters and marks", "ＡＢＣ１２３「ー」、。", 0},
      {"address", "〒105-0011 東京都港区芝公園4丁目2-8 ｼﾊﾞｺｳｴﾝ", 0},
      {"long kanji", repeat("東京都港区芝公園四丁目", 40), 0},
      // The capacity of version 40 at level M: 2331 bytes, 1435 Kanji.
      {"version 40 of bytes", repeat("a", 2331), 177 + 8},
      {"version 40 of kanji", repeat("漢", 1435), 177 + 8},
  };
  symbols_test::ScratchDir dir;
  for (const QrCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string value = utf8_to_sjis(c.utf8);
    SymbolModules m;
    const char* why = nullptr;
    ASSERT_EQ(encode_qr(value.data(), static_cast<int>(value.size()), &m, &why),
              SymbolResult::kDrawn)
        << why;
    EXPECT_EQ(m.shape, SymbolShape::kMatrix);
    EXPECT_EQ(m.rows, m.columns);
    if (c.columns != 0) {
      EXPECT_EQ(m.columns, c.columns);
    }
    expect_quiet_zone(m, kQrQuietZone);
    EXPECT_EQ(level_bits(m, kQrQuietZone), kLevelM);
    const std::string image = dir.path("qr.pbm");
    symbols_test::write_file(image, symbols_test::pbm_of(m, 4, 8));
    const auto found = symbols_test::zbar_read(image);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, "QR-Code");
    EXPECT_EQ(found[0].data, c.utf8);
  }
}

// The versions of ISO/IEC 18004's capacity table at level M: byte mode holds 14 bytes in version
// 1 (17 at level L, 11 at Q), 26 in version 2.
TEST(SymbolsQr, SmallestVersionAtLevelM) {
  struct Case {
    int bytes;
    int columns;
  } cases[] = {{1, 21 + 8}, {14, 21 + 8}, {15, 25 + 8}, {26, 25 + 8}, {27, 29 + 8}};
  for (const Case& c : cases) {
    const std::string value(static_cast<size_t>(c.bytes), 'a');
    SymbolModules m;
    const char* why = nullptr;
    ASSERT_EQ(encode_qr(value.data(), c.bytes, &m, &why), SymbolResult::kDrawn) << c.bytes;
    EXPECT_EQ(m.columns, c.columns) << c.bytes;
    EXPECT_EQ(level_bits(m, kQrQuietZone), kLevelM) << c.bytes;
  }
}

// The same modules as zint's command line with the options spelled out: level M (--secure=2),
// Kanji mode for binary data (--fullmultibyte), ECI 20 only where a byte is outside Kanji mode.
TEST(SymbolsQr, ModulesOfZintWithLevelMKanjiModeAndEci) {
  if (!symbols_test::have_tool("zint")) GTEST_SKIP() << "zint is not installed";
  struct Case {
    const char* utf8;
    const char* options;
  } cases[] = {
      {"MOK-1234", "--secure=2"},
      {"東京都港区芝公園", "--secure=2 --fullmultibyte"},
      {"ｶﾀｶﾅ ﾃｽﾄ", "--secure=2 --fullmultibyte --eci=20"},
      {"〒105-0011 東京都港区芝公園4丁目2-8 ｼﾊﾞｺｳｴﾝ", "--secure=2 --fullmultibyte --eci=20"},
  };
  symbols_test::ScratchDir dir;
  for (const Case& c : cases) {
    const std::string value = utf8_to_sjis(c.utf8);
    const std::string file = dir.path("value.bin");
    symbols_test::write_file(file, value);
    const auto theirs = symbols_test::zint_dump_file(58, file, c.options);
    ASSERT_FALSE(theirs.empty()) << c.utf8;
    SymbolModules m;
    const char* why = nullptr;
    ASSERT_EQ(encode_qr(value.data(), static_cast<int>(value.size()), &m, &why),
              SymbolResult::kDrawn);
    EXPECT_EQ(symbols_test::inner_rows(m, kQrQuietZone, kQrQuietZone), theirs) << c.utf8;
  }
}

TEST(SymbolsQr, ValuesBeyondVersion40AreTooBig) {
  const std::string values[] = {
      std::string(2332, 'a'),
      utf8_to_sjis(repeat("漢", 1436)),
      std::string(7000, '7'),
  };
  for (const std::string& value : values) {
    SymbolModules m;
    const char* why = nullptr;
    EXPECT_EQ(encode_qr(value.data(), static_cast<int>(value.size()), &m, &why),
              SymbolResult::kTooBig)
        << value.size();
    ASSERT_NE(why, nullptr);
    EXPECT_NE(why[0], 0);
  }
}

TEST(SymbolsQr, EmptyValueIsRefused) {
  SymbolModules m;
  const char* why = nullptr;
  EXPECT_EQ(encode_qr("", 0, &m, &why), SymbolResult::kRefused);
  EXPECT_NE(why, nullptr);
}

// ECI 20 goes with bytes a reader would otherwise take for ISO 8859-1, never with Kanji alone.
TEST(SymbolsQr, EciOnlyForBytesOutsideKanjiMode) {
  struct Case {
    const char* name;
    std::string value;
    bool eci;
  } cases[] = {
      {"ascii", "ABC 123", false},
      {"kanji", utf8_to_sjis("東京都"), false},
      {"kanji range ends", "\x81\x40\x9F\xFC\xE0\x40\xEB\xBF", false},
      {"half-width kana", utf8_to_sjis("ｶﾀｶﾅ"), true},
      {"kana among kanji", utf8_to_sjis("東ｶ京"), true},
      {"NEC row 13 (0x87)", utf8_to_sjis("①"), false},
      {"IBM extension (0xFA)", "\xFA\x40", true},
      {"lead byte at the end", "AB\x93", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qr_needs_eci(c.value.data(), c.value.size()), c.eci) << c.name;
}

}  // namespace
