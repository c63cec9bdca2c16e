// One sheet of paper as a 1-bit dot image (1 = ink), with a strip below the sheet's bottom edge
// for print that runs over onto the next sheet of continuous paper.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// A copy is a sheet of its own (its strip included); encoders read it through row().
class PageImage {
 public:
  // Rows below the sheet kept for the next one: a graphics band or a glyph with its underline.
  static constexpr int kSpillRows = 32;

  // A blank sheet of width x height dots; a sheet is at least as high as the strip.
  void reset(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }  // bytes per row
  // Row y (0 to height + kSpillRows - 1), the leftmost dot in the high bit of the first byte.
  const uint8_t* row(int y) const { return bits_.data() + static_cast<size_t>(y) * stride_; }

  // Ink at (x, y); dots outside the sheet and its strip are dropped. Returns whether the dot fell
  // on the image.
  bool set(int x, int y);
  // Ink in column x on rows y to y + 15 where bit j of `mask` is set (row y + j), clipped.
  void set_column(int x, int y, unsigned mask);
  // Ink in columns x to x + count - 1 as set_column() with masks[0] to masks[count - 1],
  // clipped; eight columns in one byte of each row at a time.
  void set_columns(long x, int y, const uint16_t* masks, size_t count);
  // Ink on row y where the 128-bit value hi:lo has a bit set, its top bit at dot x, clipped.
  void set_pattern(int x, int y, uint64_t hi, uint64_t lo);
  // Ink on dots x0 to x1 - 1 of row y, clipped.
  void set_span(int x0, int x1, int y);
  // Whether (x, y) has ink; false outside the image.
  bool get(int x, int y) const;

  // Whether any dot of the sheet itself (not the strip) has ink.
  bool has_ink() const;
  // Whether anything was drawn below the bottom edge.
  bool strip_used() const { return strip_used_; }
  // The dot rows the paper moved on this sheet before it ended (by its form feed, the end of the
  // stream, or print running over its bottom edge: then the sheet's height); 0 on a new sheet.
  int advanced() const { return advanced_; }
  void set_advanced(int rows) { advanced_ = rows; }
  // Starts the next sheet: what ran over the bottom edge moves to its top, the rest is blank.
  void next_sheet();

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  bool strip_used_ = false;
  int advanced_ = 0;
  std::vector<uint8_t> bits_;
};

}  // namespace render
