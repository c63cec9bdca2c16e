// The part of a sheet that becomes a thermal label: where its ink ends, and the label's size in
// stream dots with and without a given stock.
#include "tools/mokview/thermal_sheet.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "render/page_image.h"

namespace mokview {
namespace {

struct Case {
  const char* what;
  int sheet_width;
  std::vector<std::pair<int, int>> dots;  // (x, y) with ink
  int advanced;                           // rows the paper moved
  InkExtent ink;
  int width, height;              // the label of its own size
  int stock_width, stock_height;  // the label on a given stock: the ink alone
};

TEST(ThermalSheet, LabelAreaFromTheInkAndThePaperAdvanced) {
  // Sheets 200 rows high; a character column is 16 dots.
  const Case cases[] = {
      {"blank, never fed", 400, {}, 0, {0, 0}, 16, 16, 0, 0},
      {"blank, fed two lines", 400, {}, 40, {0, 0}, 16, 40, 0, 0},
      {"one dot in the corner", 400, {{0, 0}}, 0, {1, 1}, 16, 1, 1, 1},
      {"the first dot of column 2", 400, {{16, 5}}, 20, {17, 6}, 32, 20, 17, 6},
      {"the last dot of column 1, below the feed", 400, {{15, 30}}, 20, {16, 31}, 16, 31, 16, 31},
      {"within a byte", 400, {{56, 2}}, 0, {57, 3}, 64, 3, 57, 3},
      {"the far corner", 400, {{399, 199}}, 200, {400, 200}, 400, 200, 400, 200},
      {"a sheet not of whole columns", 390, {{389, 0}}, 10, {390, 1}, 390, 10, 390, 1},
      // The rightmost and the lowest ink on different rows, the lower one further left.
      {"right and low apart", 400, {{120, 10}, {5, 180}}, 40, {121, 181}, 128, 181, 121, 181},
      {"low first, right later", 400, {{7, 150}, {100, 3}}, 160, {101, 151}, 112, 160, 101, 151},
      // Print that ran over the bottom edge belongs to the next sheet.
      {"only below the edge", 400, {{10, 210}}, 20, {0, 0}, 16, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render::PageImage sheet;
    sheet.reset(c.sheet_width, 200);
    for (const auto& [x, y] : c.dots) sheet.set(x, y);
    sheet.set_advanced(c.advanced);
    const InkExtent ink = ink_extent(sheet);
    EXPECT_EQ(ink.right, c.ink.right);
    EXPECT_EQ(ink.bottom, c.ink.bottom);
    const RasterView own = label_area(sheet, ink, false);
    EXPECT_EQ(own.width, c.width);
    EXPECT_EQ(own.height, c.height);
    const RasterView stock = label_area(sheet, ink, true);
    EXPECT_EQ(stock.width, c.stock_width);
    EXPECT_EQ(stock.height, c.stock_height);
    // The view shows the sheet itself from its top left corner.
    EXPECT_EQ(own.bits, sheet.row(0));
    EXPECT_EQ(own.stride, static_cast<size_t>(sheet.stride()));
  }
}

}  // namespace
}  // namespace mokview
