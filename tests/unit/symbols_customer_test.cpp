// The Japan Post customer barcode: libzint's bars against zint's own dump bar by bar, and the
// read-back's decoder on both, with check characters worked by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/print/barcode/customer.h"
#include "tests/unit/symbols_test_util.h"
#include "tools/mokview/customer_reader.h"

namespace {

using mokview::BarState;
using mokview::CustomerReading;
using mokview::kCustomerBars;

constexpr int kJapanPost = 76;  // zint's BARCODE_JAPANPOST
constexpr int kSymbolWidth = 2 * kCustomerBars - 1;

// The bars of three rows of modules (ascender part, tracker, descender part), a bar on every
// other column from `from`; an empty list when a space column holds ink or a bar has no tracker.
std::vector<BarState> bars_of(const std::vector<std::string>& rows, int from) {
  std::vector<BarState> bars;
  if (rows.size() != 3) return bars;
  for (int c = from; c < from + kSymbolWidth; ++c) {
    const bool top = rows[0][c] == '1', middle = rows[1][c] == '1', bottom = rows[2][c] == '1';
    if ((c - from) % 2 == 1) {
      if (top || middle || bottom) return {};
      continue;
    }
    if (!middle) return {};
    bars.push_back(top && bottom ? BarState::kFull
                   : top         ? BarState::kAscender
                   : bottom      ? BarState::kDescender
                                 : BarState::kTracker);
  }
  return bars;
}

std::vector<std::string> rows_of(const SymbolModules& m) {
  std::vector<std::string> rows;
  for (int r = 0; r < m.rows; ++r) rows.push_back(symbols_test::row_text(m, r, 0, m.columns));
  return rows;
}

struct CustomerCase {
  const char* value;
  const char* read;  // the text the bars give back
  int check;         // the check character's value, -1: not worked by hand
};

// 15400233-16-4-205: 1+5+4+0+0+2+3+3 + 10 + 1+6 + 10 + 4 + 10 + 2+0+5 + 3*14 (CC4 padding) = 108,
// 108 = 5*19 + 13, check 19 - 13 = 6. 1540023: 15 + 13*14 = 197 = 10*19 + 7, check 12 (CC2).
const CustomerCase kCases[] = {
    {"15400233-16-4-205", "15400233-16-4-205", 6},
    {"1540023", "1540023", 12},
    {"15400231234567890123", "15400231234567890123", -1},  // 20 characters, no padding
    {"1234567AJ-KT", "1234567AJ-KT", -1},                  // CC1 and CC2 letters
    {"7654321UZ-0", "7654321UZ-0", -1},                    // CC3 letters
    {"1234567ab-9", "1234567AB-9", -1},                    // lower case is upper-cased
    {"0000000", "0000000", -1},
    {"154002312345678901Z", "154002312345678901Z", -1},  // a letter in the last two places
};

TEST(SymbolsCustomer, BarsEqualZintsDump) {
  if (!symbols_test::have_tool("zint")) GTEST_SKIP() << "zint is not installed";
  for (const CustomerCase& c : kCases) {
    SymbolModules m;
    const char* why = nullptr;
    ASSERT_EQ(encode_customer(c.value, static_cast<int>(std::strlen(c.value)), &m, &why),
              SymbolResult::kDrawn)
        << c.value << ": " << why;
    EXPECT_EQ(m.shape, SymbolShape::kFourState);
    EXPECT_EQ(m.rows, 3);
    EXPECT_EQ(m.columns, kSymbolWidth + 2 * kCustomerQuietZone);
    const auto theirs = symbols_test::zint_dump(kJapanPost, c.value);
    ASSERT_EQ(theirs.size(), 3u) << c.value;
    EXPECT_EQ(symbols_test::inner_rows(m, kCustomerQuietZone, 0), theirs) << c.value;
    for (int r = 0; r < 3; ++r) {
      for (int q = 0; q < kCustomerQuietZone; ++q) {
        EXPECT_FALSE(symbols_test::module_at(m, r, q));
        EXPECT_FALSE(symbols_test::module_at(m, r, m.columns - 1 - q));
      }
    }
  }
}

TEST(SymbolsCustomer, ReaderReadsZintsBarsAndOurs) {
  if (!symbols_test::have_tool("zint")) GTEST_SKIP() << "zint is not installed";
  for (const CustomerCase& c : kCases) {
    SCOPED_TRACE(c.value);
    const auto theirs = bars_of(symbols_test::zint_dump(kJapanPost, c.value), 0);
    ASSERT_EQ(theirs.size(), static_cast<size_t>(kCustomerBars));
    CustomerReading reading;
    const char* why = nullptr;
    ASSERT_TRUE(mokview::read_customer_bars(theirs.data(), kCustomerBars, &reading, &why)) << why;
    EXPECT_STREQ(reading.text, c.read);
    EXPECT_EQ(reading.length, static_cast<int>(std::strlen(c.read)));
    if (c.check >= 0) {
      EXPECT_EQ(reading.check, c.check);
    }

    SymbolModules m;
    ASSERT_EQ(encode_customer(c.value, static_cast<int>(std::strlen(c.value)), &m, &why),
              SymbolResult::kDrawn);
    const auto ours = bars_of(rows_of(m), kCustomerQuietZone);
    ASSERT_EQ(ours.size(), static_cast<size_t>(kCustomerBars));
    ASSERT_TRUE(mokview::read_customer_bars(ours.data(), kCustomerBars, &reading, &why)) << why;
    EXPECT_STREQ(reading.text, c.read);
  }
}

// Bars of Japan Post's table by hand: start (long, descender), the characters, check, stop.
TEST(SymbolsCustomer, ReaderOnBarsWrittenByHand) {
  const BarState F = BarState::kFull, A = BarState::kAscender, D = BarState::kDescender,
                 T = BarState::kTracker;
  // 1540023 and 13 CC4: 1 = F F T, 5 = F T F, 4 = F A D, 0 = F T T, 2 = F D A, 3 = D F A,
  // CC4 = T D A; check 12 = CC2 = D T A.
  std::vector<BarState> bars = {F, D, F, F, T, F, T, F, F, A, D, F,
                                T, T, F, T, T, F, D, A, D, F, A};
  for (int i = 0; i < 13; ++i) bars.insert(bars.end(), {T, D, A});
  bars.insert(bars.end(), {D, T, A, D, F});
  ASSERT_EQ(bars.size(), static_cast<size_t>(kCustomerBars));
  CustomerReading reading;
  const char* why = nullptr;
  ASSERT_TRUE(mokview::read_customer_bars(bars.data(), kCustomerBars, &reading, &why)) << why;
  EXPECT_STREQ(reading.text, "1540023");
  EXPECT_EQ(reading.check, 12);

  struct Fault {
    const char* name;
    int bar;  // index of the bar changed, -1 for none
    BarState to;
    int count;
  } faults[] = {
      {"one bar short", -1, F, kCustomerBars - 1},
      {"start code", 1, A, kCustomerBars},
      {"stop code", kCustomerBars - 2, A, kCustomerBars},
      {"no character (F A A)", 2 + 1, A, kCustomerBars},
      {"other character, check fails (1 -> 0)", 2 + 1, T, kCustomerBars},
      {"reserved CC8 (F F F)", 2 + 2, F, kCustomerBars},
  };
  for (const Fault& f : faults) {
    std::vector<BarState> broken = bars;
    if (f.bar >= 0) broken[f.bar] = f.to;
    why = nullptr;
    EXPECT_FALSE(mokview::read_customer_bars(broken.data(), f.count, &reading, &why)) << f.name;
    EXPECT_NE(why, nullptr) << f.name;
  }
}

TEST(SymbolsCustomer, RefusesWhatJapanPostCannotCarry) {
  struct Case {
    const char* value;
    SymbolResult result;
  } cases[] = {
      {"154002", SymbolResult::kRefused},    // postal code short
      {"154-0023", SymbolResult::kRefused},  // postal code with its hyphen
      {"A540023", SymbolResult::kRefused},   // postal code of letters
      {"1540023 3-16", SymbolResult::kRefused},
      {"1540023#3", SymbolResult::kRefused},
      {"", SymbolResult::kRefused},
      {"154002312345678901234", SymbolResult::kTooBig},  // 21 characters
      {"1540023123456789012A", SymbolResult::kTooBig},   // 19 and a letter of two
  };
  for (const Case& c : cases) {
    SymbolModules m;
    const char* why = nullptr;
    EXPECT_EQ(encode_customer(c.value, static_cast<int>(std::strlen(c.value)), &m, &why), c.result)
        << c.value;
    EXPECT_NE(why, nullptr) << c.value;
  }
}

}  // namespace
