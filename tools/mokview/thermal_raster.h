// A 1-bit dot image handed to the thermal printer languages: rows of bytes, the leftmost dot in
// the high bit of a row's first byte, 1 = ink. A view borrows the rows; a Raster owns them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mokview {

// Borrowed rows: `height` rows of `stride` bytes from `bits`, `width` dots used of each. Dots of
// a row's last byte beyond `width` are ignored by every reader here.
struct RasterView {
  int width = 0;
  int height = 0;
  size_t stride = 0;
  const uint8_t* bits = nullptr;

  const uint8_t* row(int y) const { return bits + static_cast<size_t>(y) * stride; }
};

// An owned image; rows are (width + 7) / 8 bytes, the padding bits kept 0.
class Raster {
 public:
  // A blank image of width x height dots (each at least 0).
  void reset(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  size_t stride() const { return stride_; }
  uint8_t* row(int y) { return bits_.data() + static_cast<size_t>(y) * stride_; }
  const uint8_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * stride_; }
  RasterView view() const { return {width_, height_, stride_, bits_.data()}; }

  // Ink at (x, y); dots outside the image are dropped.
  void set(int x, int y);
  // Whether (x, y) has ink; false outside the image.
  bool get(int x, int y) const;
  // Ink on the rectangle of columns x0 to x1 - 1 and rows y0 to y1 - 1, clipped.
  void fill(int x0, int y0, int x1, int y1);

 private:
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  std::vector<uint8_t> bits_;
};

// Whether dot x of a row has ink.
inline bool dot_at(const uint8_t* row, int x) {
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// The last byte's mask of a row `width` dots wide: the dots in use.
inline uint8_t last_byte_mask(int width) {
  return static_cast<uint8_t>(0xFFu << ((8 - width % 8) % 8));
}

}  // namespace mokview
