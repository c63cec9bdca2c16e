/*
 * Packs dots into bytes, high bit first: reset() sizes and blanks the bitmap, and set(), get() and
 * fill() then stay within its bounds, which keeps the padding bits 0.
 */
#include "tools/mokview/thermal_raster.h"

#include <algorithm>
#include <cstring>

namespace mokview {

void Raster::reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  stride_ = static_cast<size_t>(width_ + 7) / 8;
  bits_.assign(stride_ * height_, 0);
}

void Raster::set(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Dot 10 is bit 0x20 of byte 1.
  row(y)[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
}

bool Raster::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return dot_at(row(y), x);
}

void Raster::fill(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  // Also catches a rectangle wholly outside the image, whose clipped edges cross.
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    uint8_t* r = row(y);
    for (int x = x0; x < x1; ++x) r[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
  }
}

}  // namespace mokview
