// Where a libzint symbol goes on its label: the dot rows of a matrix symbol's modules, and the
// symbols that do not fit (their label's width, their label lines, the paper).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/layout/page_format.h"
#include "engine/print/page/symbol_fit.h"

namespace {

// A matrix module M dots wide is 3M/4 dot rows high on the printer's 160 x 120 dots an inch;
// the tops of rows 0 to 4, worked by hand.
TEST(SymbolFit, MatrixRowsAreThreeQuartersOfTheModuleRoundedRowByRow) {
  struct Case {
    int module;
    std::vector<int> tops;
  };
  const Case cases[] = {
      {2, {0, 1, 3, 4, 6}},    // 1.5 a row: 1, 2, 1, 2
      {3, {0, 2, 4, 6, 9}},    // 2.25: 2, 2, 2, 3
      {4, {0, 3, 6, 9, 12}},   // 3
      {5, {0, 3, 7, 11, 15}},  // 3.75: 3, 4, 4, 4
      {8, {0, 6, 12, 18, 24}},
  };
  SymbolModules m{};
  m.shape = SymbolShape::kMatrix;
  m.rows = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(module_row_top(m, c.module, 100, r), c.tops[r]) << r;
  }
  // Four-state: three rows sharing the span (20 dots: 6, 7, 7).
  m.shape = SymbolShape::kFourState;
  m.rows = 3;
  EXPECT_EQ(module_row_top(m, 2, 20, 1), 6);
  EXPECT_EQ(module_row_top(m, 2, 20, 2), 13);
  EXPECT_EQ(module_row_top(m, 2, 20, 3), 20);
}

struct FitCase {
  const char* name;
  int label_width;  // ラベル横幅= in columns
  int column;       // of the item, from 0, or kCentred
  int module;
  int height;  // label lines
  SymbolShape shape;
  int columns, rows;  // of the symbol, quiet zones included
  int label_index;
  const char* why;  // nullptr: placed at x
  int x;
};

class SymbolFitPlace : public testing::TestWithParam<FitCase> {};

TEST_P(SymbolFitPlace, PlacesOrSaysWhy) {
  const FitCase& c = GetParam();
  reset_page_format_state();
  page_format_state.page_format[kLinePitch] = 20;
  page_format_state.page_format[kLabelWidth] = static_cast<int16_t>(c.label_width);
  page_format_state.page_format[kLabelRight] = 2;
  page_format_state.page_format[kLeftMargin] = 0;
  LayoutItem item{};
  item.type = c.shape == SymbolShape::kLinear ? kItemCode128 : kItemQr;
  item.column = static_cast<int16_t>(c.column);
  item.size = static_cast<int16_t>(c.module);
  item.height = static_cast<int16_t>(c.height);
  item.role = c.shape == SymbolShape::kLinear ? kRoleLastOverText : kRoleLastBars;
  SymbolModules m{};
  m.shape = c.shape;
  m.columns = c.columns;
  m.rows = c.rows;
  SymbolPlace place{};
  const char* why = place_symbol(item, m, c.label_index, &place);
  if (c.why == nullptr) {
    EXPECT_EQ(why, nullptr) << why;
    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.width, c.columns * c.module);
  } else {
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, c.why);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolFitPlace,
    testing::Values(
        // 29 modules at 4 dots: 116 wide, 29 * 3 = 87 rows high; 5 lines of 20 hold it.
        FitCase{"QrFits", 20, 2, 4, 5, SymbolShape::kMatrix, 29, 29, 0, nullptr, 32},
        FitCase{"QrOnTheSecondLabel", 20, 2, 4, 5, SymbolShape::kMatrix, 29, 29, 1, nullptr,
                (20 + 2) * 16 + 32},
        // (320 - 116) / 2 = 102.
        FitCase{"QrCentred", 20, kCentred, 4, 5, SymbolShape::kMatrix, 29, 29, 0, nullptr, 102},
        FitCase{"QrTallerThanFourLines", 20, 2, 4, 4, SymbolShape::kMatrix, 29, 29, 0,
                "symbol of 87 dot rows taller than its 4 label lines (80 dot rows)", 0},
        // 2 + 116 / 16 columns: from column 14, 14 * 16 + 116 = 340 > 320.
        FitCase{"QrPastItsLabelsEdge", 20, 14, 4, 5, SymbolShape::kMatrix, 29, 29, 0,
                "symbol of 116 dots wider than its label (96 dots from its column)", 0},
        FitCase{"QrModuleOfOneDot", 20, 0, 1, 5, SymbolShape::kMatrix, 29, 29, 0,
                "a 2-D symbol needs modules 2 or more dots wide (its rows would be under 1 dot)",
                0},
        // The fifth label of 30 columns: 4 * 32 * 16 = 2048, and 200 dots pass 2176.
        FitCase{"Code128PastThePaper", 30, 0, 2, 3, SymbolShape::kLinear, 100, 1, 4,
                "symbol beyond the paper's 136 columns", 0},
        FitCase{"Code128AsWideAsItsLabel", 30, 0, 2, 1, SymbolShape::kLinear, 240, 1, 0, nullptr,
                0},
        FitCase{"Code128OneModuleTooWide", 30, 0, 2, 1, SymbolShape::kLinear, 241, 1, 0,
                "symbol of 482 dots wider than its label (480 dots from its column)", 0}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
