// One sheet's symbols read back, region by region.
#include "tools/mokview/sheet_readback.h"

#include <cstdio>

#include "tools/mokview/ink_regions.h"
#include "tools/mokview/symbol_reader.h"

namespace mokview {

namespace {

constexpr int kCellDots = 16;  // dot columns of one character column

}  // namespace

// A region gives one line per symbol or a single unread line, so each region leaves a trace.
std::vector<ReadBackLine> read_back_sheet(const render::PageImage& sheet, long sheet_number) {
  std::vector<ReadBackLine> lines;
  for (const InkRegion& region : find_ink_regions(sheet)) {
    const std::vector<SymbolRead> reads = read_region(sheet, region);
    char place[96];
    // Dots count from 0 and places from 1: a region with x0 35 and y0 0 is at column 35 / 16 + 1 =
    // 3, row 1.
    std::snprintf(place, sizeof place, "sheet %ld, column %d, row %d", sheet_number,
                  region.x0 / kCellDots + 1, region.y0 + 1);
    if (reads.empty()) {
      char size[64];
      // x1 and y1 lie one past the region, so the differences are its size.
      std::snprintf(size, sizeof size, ": nothing read (%d x %d dots)", region.x1 - region.x0,
                    region.y1 - region.y0);
      lines.push_back(ReadBackLine{place + std::string(size), true});
    }
    for (const SymbolRead& r : reads)
      lines.push_back(ReadBackLine{place + (": " + r.symbology + ": " + r.text), false});
  }
  return lines;
}

}  // namespace mokview
