// The encoders of the family table against an independent encoder: zint's module dump. EAN patterns
// must be equal bit for bit; Code 39 and Codabar must have the same sequence of narrow and wide
// bars and spaces (zint draws a wide element 2 modules wide, we draw 3).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/layout/label_format.h"
#include "engine/print/barcode/ean.h"
#include "engine/print/barcode/families.h"

namespace {

using Modules = std::vector<bool>;

bool have_zint() {
  return std::system("command -v zint >/dev/null 2>&1") == 0;
}

// zint's module dump of one symbol, one bit per module; empty when zint refused the data.
Modules zint_dump(int symbology, const std::string& data) {
  std::string command =
      "zint -b " + std::to_string(symbology) + " --dump -d '" + data + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  Modules bits;
  for (char c : out) {
    int v;
    if (c >= '0' && c <= '9') {
      v = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      v = c - 'A' + 10;
    } else {
      continue;
    }
    for (int i = 3; i >= 0; --i) bits.push_back((v >> i) & 1);
  }
  return bits;
}

// The modules of the family of an item type, as its encoder in the family table draws them.
Modules our_modules(int item_type, const std::string& value) {
  static SymbolModules out;
  const char* why = nullptr;
  const SymbolResult result =
      symbol_family(item_type)->encode(value.c_str(), static_cast<int>(value.size()), &out, &why);
  Modules bits;
  if (result != SymbolResult::kDrawn || out.rows != 1) return bits;
  for (int i = 0; i < out.columns; ++i) bits.push_back((out.bits[0][i / 8] >> (7 - i % 8)) & 1);
  return bits;
}

// Trailing spaces are quiet zone, not part of the symbol.
Modules trimmed(Modules bits) {
  while (!bits.empty() && !bits.back()) bits.pop_back();
  return bits;
}

std::string text(const Modules& bits) {
  std::string s;
  for (bool b : bits) s += b ? '1' : '0';
  return s;
}

// Bars and spaces as B/S with n (one module) or w (wider); `wide` is the width we expect of a
// wide element, 0 to accept any width above one.
std::string elements(const Modules& bits, int wide) {
  std::string s;
  size_t i = 0;
  while (i < bits.size()) {
    size_t j = i;
    while (j < bits.size() && bits[j] == bits[i]) ++j;
    size_t width = j - i;
    s += bits[i] ? 'B' : 'S';
    if (width == 1) {
      s += 'n';
    } else if (wide == 0 || width == static_cast<size_t>(wide)) {
      s += 'w';
    } else {
      s += '?';
    }
    i = j;
  }
  return s;
}

int ean8_check_digit_by_hand(const std::string& seven) {
  int sum = 0;
  for (int i = 0; i < 7; ++i) sum += (seven[i] - '0') * (i % 2 == 0 ? 3 : 1);
  return (10 - sum % 10) % 10;
}

// Ten values in which every position takes every digit once.
std::vector<std::string> digit_values(int length) {
  std::vector<std::string> values;
  for (int first = 0; first < 10; ++first) {
    std::string v;
    for (int i = 0; i < length; ++i) v += static_cast<char>('0' + (first + i * 3 + i / 4) % 10);
    values.push_back(v);
  }
  return values;
}

TEST(BarcodeZint, Ean13EqualsZintBitForBit) {
  if (!have_zint()) GTEST_SKIP() << "zint is not installed";
  for (const std::string& twelve : digit_values(12)) {
    Modules theirs = zint_dump(13, twelve);
    ASSERT_FALSE(theirs.empty()) << twelve;
    std::string ours = twelve + ean13_check_digit(twelve.c_str());
    EXPECT_EQ(text(trimmed(our_modules(kItemEan13, ours))), text(trimmed(theirs))) << ours;
    // zint checks a given check digit: ours must be the one it expects.
    EXPECT_FALSE(zint_dump(13, ours).empty()) << ours;
  }
}

TEST(BarcodeZint, Ean8EqualsZintBitForBit) {
  if (!have_zint()) GTEST_SKIP() << "zint is not installed";
  for (const std::string& seven : digit_values(7)) {
    std::string eight = seven + static_cast<char>('0' + ean8_check_digit_by_hand(seven));
    EXPECT_EQ(ean8_check_digit(seven.c_str()), eight[7]) << seven;
    Modules theirs = zint_dump(14, eight);  // EANX_CHK: refuses a wrong check digit
    ASSERT_FALSE(theirs.empty()) << eight;
    EXPECT_EQ(text(trimmed(our_modules(kItemEan8, eight))), text(trimmed(theirs))) << eight;
  }
}

TEST(BarcodeZint, Code39HasZintsNarrowAndWideElements) {
  if (!have_zint()) GTEST_SKIP() << "zint is not installed";
  const char* values[] = {"1234567890", "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", ".- $/+%", "A1"};
  for (const char* value : values) {
    Modules theirs = zint_dump(8, value);
    ASSERT_FALSE(theirs.empty()) << value;
    std::string ours = std::string("*") + value + "*";
    EXPECT_EQ(elements(trimmed(our_modules(kItemCode39, ours)), 3), elements(trimmed(theirs), 0))
        << value;
  }
}

// Our Codabar spelling to zint's: a-d are the start and stop characters A-D, A-F the symbols.
std::string zint_codabar(const std::string& ours) {
  std::string s;
  for (char c : ours) {
    if (c >= 'a' && c <= 'd') {
      s += static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'F') {
      s += "-$./:+"[c - 'A'];
    } else {
      s += c;
    }
  }
  return s;
}

TEST(BarcodeZint, CodabarHasZintsNarrowAndWideElements) {
  if (!have_zint()) GTEST_SKIP() << "zint is not installed";
  const char* values[] = {"a0123456789a", "b-$:/.+c", "d12d", "aABCDEFb", "c7d", "a12a"};
  for (const char* value : values) {
    Modules theirs = zint_dump(18, zint_codabar(value));
    ASSERT_FALSE(theirs.empty()) << value;
    EXPECT_EQ(elements(trimmed(our_modules(kItemCodabar, value)), 3), elements(trimmed(theirs), 0))
        << value;
  }
}

}  // namespace
