// The stream's dots as printer dots: nearest neighbour by the ratio of the resolutions, every
// stream dot one or more whole printer dots, runs kept to their size within one printer dot.
#include "tools/mokview/thermal_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace mokview {
namespace {

// The stream dot nearest to printer dot i, by plain arithmetic: its centre (i + 0.5) / dpi inch.
int nearest(int i, int source_dpi, int dpi) {
  return static_cast<int>(std::floor((i + 0.5) * source_dpi / dpi));
}

// A printer image scaled dot by dot: the printer dots whose nearest stream dot lies inside.
Raster scale_by_hand(const Raster& source, int dpi) {
  int w = 0;
  while (nearest(w, kStreamDpiX, dpi) < source.width()) ++w;
  int h = 0;
  while (nearest(h, kStreamDpiY, dpi) < source.height()) ++h;
  Raster out;
  out.reset(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (source.get(nearest(x, kStreamDpiX, dpi), nearest(y, kStreamDpiY, dpi))) out.set(x, y);
    }
  }
  return out;
}

void expect_same(const Raster& a, const Raster& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      ASSERT_EQ(a.get(x, y), b.get(x, y)) << "dot " << x << "," << y;
    }
  }
}

struct SizeCase {
  int dpi;
  int source_width;
  int source_height;
  int width;  // hand-worked: round(source * dpi / stream dpi), ties toward the smaller
  int height;
};

TEST(ThermalScale, SizeKeptOnPaper) {
  const SizeCase cases[] = {
      {203, 640, 480, 812, 812},                        // 4 x 4 inches: 812 dots either way
      {300, 640, 480, 1200, 1200},                      // 15/8 across, 5/2 down
      {600, 640, 480, 2400, 2400}, {203, 8, 1, 10, 2},  // 10.15 across; 1.69 down
      {300, 1, 1, 2, 2},    // 1.875 and 2.5 (the tie of 2.5 goes down to 2)
      {600, 3, 3, 11, 15},  // 11.25 and 15
      {203, 0, 5, 0, 8},    // 8.46 down
  };
  for (const SizeCase& c : cases) {
    DotScaler scaler(c.dpi);
    Raster source;
    source.reset(c.source_width, c.source_height);
    Raster out;
    scaler.scale(source.view(), out);
    EXPECT_EQ(out.width(), c.width) << c.dpi << " dpi, " << c.source_width << " across";
    EXPECT_EQ(out.height(), c.height) << c.dpi << " dpi, " << c.source_height << " down";
  }
}

// At 300 dpi eight stream columns become 15 dots, 2,2,2,1,2,2,2,2 wide, and four stream rows 10
// dots, 2,3,2,3 high (hand-worked from the centres of the printer dots).
TEST(ThermalScale, HandWorkedColumnsAndRows) {
  const int widths[] = {2, 2, 2, 1, 2, 2, 2, 2};
  const int heights[] = {2, 3, 2, 3};
  DotScaler scaler(300);
  int x0 = 0;
  for (int column = 0; column < 8; ++column) {
    Raster source;
    source.reset(16, 4);
    source.set(column, 0);
    Raster out;
    scaler.scale(source.view(), out);
    for (int x = 0; x < out.width(); ++x) {
      EXPECT_EQ(out.get(x, 0), x >= x0 && x < x0 + widths[column]) << column << " at " << x;
    }
    x0 += widths[column];
  }
  int y0 = 0;
  for (int row = 0; row < 4; ++row) {
    Raster source;
    source.reset(1, 4);
    source.set(0, row);
    Raster out;
    scaler.scale(source.view(), out);
    for (int y = 0; y < out.height(); ++y) {
      EXPECT_EQ(out.get(0, y), y >= y0 && y < y0 + heights[row]) << row << " at " << y;
    }
    y0 += heights[row];
  }
}

// Random images of awkward widths against the dot-by-dot scaling, at every resolution.
TEST(ThermalScale, EqualsDotByDot) {
  std::mt19937 random(7);
  for (int dpi : {203, 300, 600}) {
    for (int width : {1, 7, 8, 9, 63, 161, 333}) {
      Raster source;
      source.reset(width, 37);
      for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < width; ++x) {
          if (random() % 3 == 0) source.set(x, y);
        }
      }
      DotScaler scaler(dpi);
      Raster out;
      scaler.scale(source.view(), out);
      SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(width) + " across");
      expect_same(out, scale_by_hand(source, dpi));
    }
  }
}

// Padding bits of the source's last byte are not ink.
TEST(ThermalScale, IgnoresPaddingBits) {
  std::vector<uint8_t> bits = {0xFF, 0xFF, 0x80, 0x00};
  RasterView view{9, 2, 2, bits.data()};  // 9 dots used of 16
  DotScaler scaler(203);
  Raster out;
  scaler.scale(view, out);
  ASSERT_EQ(out.width(), 11);
  for (int x = 0; x < out.width(); ++x) EXPECT_TRUE(out.get(x, 0)) << x;
  EXPECT_EQ(out.row(0)[1] & 0x1F, 0);  // the dots past the width stay clear
  for (int x = 0; x < out.width(); ++x)
    EXPECT_EQ(out.get(x, out.height() - 1), x < 1) << x;  // stream column 0 is one dot
}

// Bars and spaces of every width from 1 to 6 stream dots keep their size within one printer
// dot, and no stream dot is lost.
TEST(ThermalScale, RunsWithinOneDot) {
  for (int dpi : {203, 300, 600}) {
    Raster source;
    std::vector<int> runs;
    for (int rep = 0; rep < 12; ++rep) {
      for (int w = 1; w <= 6; ++w) runs.push_back(w);
    }
    int total = 0;
    for (int w : runs) total += w;
    source.reset(total, 1);
    int x = 0;
    bool ink = true;
    for (int w : runs) {
      if (ink) source.fill(x, 0, x + w, 1);
      x += w;
      ink = !ink;
    }
    DotScaler scaler(dpi);
    Raster out;
    scaler.scale(source.view(), out);
    const double ratio = static_cast<double>(dpi) / kStreamDpiX;
    size_t k = 0;
    int at = 0;
    while (at < out.width()) {
      const bool v = out.get(at, 0);
      int end = at;
      while (end < out.width() && out.get(end, 0) == v) ++end;
      ASSERT_LT(k, runs.size());
      EXPECT_LT(std::abs((end - at) - runs[k] * ratio), 1.0)
          << dpi << " dpi, run " << k << " of " << runs[k];
      ++k;
      at = end;
    }
    EXPECT_EQ(k, runs.size()) << dpi;
  }
}

}  // namespace
}  // namespace mokview
