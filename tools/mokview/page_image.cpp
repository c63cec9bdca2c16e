/*
 * Keeps a page bitmap of one bit per dot, the leftmost dot in the highest bit, with kSpillRows
 * extra rows below the sheet. Drawing may run into those rows, and next_sheet() then moves them to
 * the top of the following sheet. reset() sizes and clears both areas.
 */
#include "tools/mokview/page_image.h"

#include <algorithm>
#include <cstring>

namespace mokview {

void PageImage::reset(int width, int height) {
  width_ = std::max(width, 1);
  // At least kSpillRows high, so that the two ranges of the memcpy in next_sheet() cannot overlap.
  height_ = std::max(height, static_cast<int>(kSpillRows));
  stride_ = (width_ + 7) / 8;
  bits_.assign(static_cast<size_t>(stride_) * (height_ + kSpillRows), 0);
  strip_used_ = false;
}

bool PageImage::set(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ + kSpillRows) return false;
  bits_[static_cast<size_t>(y) * stride_ + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
  if (y >= height_) strip_used_ = true;
  return true;
}

void PageImage::set_span(int x0, int x1, int y) {
  if (y < 0 || y >= height_ + kSpillRows) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  if (y >= height_) strip_used_ = true;
  uint8_t* r = bits_.data() + static_cast<size_t>(y) * stride_;
  // Dots 3 to 19 (x0 3, x1 20) go as 3 to 7 singly, 8 to 15 as one byte, 16 to 19 singly.
  while (x0 < x1 && x0 % 8 != 0) {
    r[x0 / 8] |= static_cast<uint8_t>(0x80u >> (x0 % 8));
    ++x0;
  }
  while (x0 + 8 <= x1) {
    r[x0 / 8] = 0xFF;
    x0 += 8;
  }
  while (x0 < x1) {
    r[x0 / 8] |= static_cast<uint8_t>(0x80u >> (x0 % 8));
    ++x0;
  }
}

bool PageImage::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ + kSpillRows) return false;
  return (bits_[static_cast<size_t>(y) * stride_ + x / 8] & (0x80u >> (x % 8))) != 0;
}

bool PageImage::has_ink() const {
  // Ink in the spill rows does not count here.
  const size_t n = static_cast<size_t>(stride_) * height_;
  for (size_t i = 0; i < n; ++i) {
    if (bits_[i] != 0) return true;
  }
  return false;
}

void PageImage::next_sheet() {
  const size_t sheet = static_cast<size_t>(stride_) * height_;
  const size_t strip = static_cast<size_t>(stride_) * kSpillRows;
  if (!strip_used_) {
    std::memset(bits_.data(), 0, sheet);
    return;
  }
  std::memcpy(bits_.data(), bits_.data() + sheet, strip);
  std::memset(bits_.data() + strip, 0, sheet);
  strip_used_ = false;
}

}  // namespace mokview
