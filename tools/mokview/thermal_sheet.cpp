#include "tools/mokview/thermal_sheet.h"

#include <algorithm>
#include <cstring>

namespace mokview {

namespace {

bool row_has_ink(const uint8_t* row, int bytes) {
  int i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, row + i, 8);
    if (word != 0) return true;
  }
  for (; i < bytes; ++i) {
    if (row[i] != 0) return true;
  }
  return false;
}

// One past the last byte of the row that is not 0, looking only at bytes from `from` on; `from`
// when they are all 0.
int last_ink_byte(const uint8_t* row, int bytes, int from) {
  for (int i = bytes; i > from; --i) {
    if (row[i - 1] != 0) return i;
  }
  return from;
}

}  // namespace

InkExtent ink_extent(const render::PageImage& sheet) {
  const int bytes = sheet.stride();
  int right_bytes = 0;  // one past the rightmost byte with ink so far
  InkExtent e;
  for (int y = 0; y < sheet.height(); ++y) {
    const uint8_t* row = sheet.row(y);
    if (!row_has_ink(row, bytes)) continue;
    e.bottom = y + 1;
    right_bytes = last_ink_byte(row, bytes, right_bytes);
  }
  if (right_bytes > 0) {
    // The rightmost dot of that byte column over every row: the lowest bit set among them.
    unsigned bits = 0;
    for (int y = 0; y < e.bottom; ++y) bits |= sheet.row(y)[right_bytes - 1];
    e.right = right_bytes * 8 - __builtin_ctz(bits);
  }
  return e;
}

RasterView label_area(const render::PageImage& sheet, const InkExtent& ink, bool stock_given) {
  RasterView v;
  v.stride = static_cast<size_t>(sheet.stride());
  v.bits = sheet.row(0);
  if (stock_given) {
    v.width = ink.right;
    v.height = ink.bottom;
    return v;
  }
  const int columns = std::max(1, (ink.right + kLabelColumnDots - 1) / kLabelColumnDots);
  v.width = std::min(columns * kLabelColumnDots, sheet.width());
  v.height =
      std::min(std::max({sheet.advanced(), ink.bottom, ink.right > 0 ? 0 : kLabelColumnDots}),
               sheet.height());
  return v;
}

}  // namespace mokview
