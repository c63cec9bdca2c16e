// A whole stream in memory rendered in one call: every sheet in order, the dots as raster rows,
// and a client that stops the rendering after the sheet it wanted.
#include "render/render_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render {
namespace {

using namespace std::string_literals;

PrinterSettings small_sheet() {
  PrinterSettings s;
  s.page_width = 100;  // 13 bytes a row, the last with 4 dots of padding
  s.page_height = 40;
  return s;
}

// A band of one column with the top dot set (low byte 01), a form feed, then a band of one
// column with the second dot set (02) at the left of the next sheet, then an unknown code.
const std::string kTwoSheets = "\033I0001\x01\x00\014\033I0001\x02\x00\033Z"s;

TEST(RenderStream, EverySheetInOrderWithItsRasterRows) {
  PrinterReport report;
  const std::vector<PageImage> sheets = render_sheets(kTwoSheets, small_sheet(), nullptr, &report);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(report.pages, 2);
  EXPECT_EQ(report.unknown_escapes, 1);
  for (const PageImage& sheet : sheets) {
    EXPECT_EQ(sheet.width(), 100);
    EXPECT_EQ(sheet.height(), 40);
    EXPECT_EQ(sheet.stride(), 13);
  }
  // The leftmost dot of a row is the high bit of its first byte.
  EXPECT_EQ(sheets[0].row(0)[0], 0x80);
  EXPECT_EQ(sheets[0].row(1)[0], 0x00);
  EXPECT_EQ(sheets[1].row(0)[0], 0x00);
  EXPECT_EQ(sheets[1].row(1)[0], 0x80);
}

TEST(RenderStream, TheClientStopsTheRendering) {
  int calls = 0;
  const RenderResult result =
      render_stream(kTwoSheets, small_sheet(), nullptr, [&](const PageImage& sheet) {
        ++calls;
        EXPECT_TRUE(sheet.get(0, 0));
        return false;
      });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.report.pages, 0);            // no sheet was taken
  EXPECT_EQ(result.report.unknown_escapes, 0);  // the rest was not read
}

TEST(RenderStream, AnEmptyStreamHasNoSheet) {
  PrinterReport report;
  EXPECT_TRUE(render_sheets("", small_sheet(), nullptr, &report).empty());
  EXPECT_EQ(report.pages, 0);
  const RenderResult result =
      render_stream("", small_sheet(), nullptr, [](const PageImage&) { return true; });
  EXPECT_FALSE(result.stopped);
}

}  // namespace
}  // namespace render
