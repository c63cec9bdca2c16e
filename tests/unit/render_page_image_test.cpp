// Graphics columns drawn eight at a time, and glyph rows drawn a word at a time, land on the
// same dots as drawn one dot at a time, wherever they start and however they are clipped at the
// edges of the sheet and its strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "render/page_image.h"

namespace render {
namespace {

struct BandCase {
  const char* name;
  long x;
  int y;
  size_t count;
};

void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class RenderPageColumns : public testing::TestWithParam<BandCase> {};

constexpr int kWidth = 45;   // not a whole number of bytes: the last byte has padding
constexpr int kHeight = 40;  // and 32 rows of strip below

TEST_P(RenderPageColumns, SameDotsAsOneDotAtATime) {
  const BandCase& c = GetParam();
  std::mt19937 random(static_cast<unsigned>(c.x * 131 + c.y * 7 + c.count));
  std::vector<uint16_t> masks(c.count);
  for (uint16_t& m : masks) m = static_cast<uint16_t>(random());
  if (c.count > 3) masks[3] = 0xFFFF;
  if (c.count > 9) masks[9] = 0;

  PageImage fast;
  fast.reset(kWidth, kHeight);
  fast.set_columns(c.x, c.y, masks.data(), masks.size());
  PageImage plain;
  plain.reset(kWidth, kHeight);
  for (size_t i = 0; i < masks.size(); ++i) {
    for (int j = 0; j < 16; ++j) {
      if (masks[i] >> j & 1) plain.set(static_cast<int>(c.x + static_cast<long>(i)), c.y + j);
    }
  }
  for (int y = 0; y < kHeight + PageImage::kSpillRows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(fast.get(x, y), plain.get(x, y)) << "dot " << x << ", " << y;
    }
    // The padding of the last byte stays clear.
    ASSERT_EQ(fast.row(y)[fast.stride() - 1] & 0x07, 0) << "row " << y;
  }
  EXPECT_EQ(fast.strip_used(), plain.strip_used());
}

INSTANTIATE_TEST_SUITE_P(
    RenderBands, RenderPageColumns,
    testing::Values(BandCase{"AlignedInside", 8, 3, 24}, BandCase{"UnalignedStart", 3, 0, 30},
                    BandCase{"ShorterThanEight", 16, 5, 5}, BandCase{"RunsOffTheRight", 29, 2, 30},
                    BandCase{"StartsOffTheRight", 45, 2, 8}, BandCase{"AboveTheTop", 0, -9, 24},
                    BandCase{"IntoTheStrip", 8, 30, 24}, BandCase{"OffTheBottom", 8, 64, 24},
                    BandCase{"LastRowsOfTheStrip", 1, 60, 40}, BandCase{"Empty", 8, 0, 0}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

struct PatternCase {
  const char* name;
  int x;
  int y;
  uint64_t lo = 0x8003'0000'0000'0000ull;  // glyph rows use the top of lo only
};

void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << c.name;
}

class RenderPagePattern : public testing::TestWithParam<PatternCase> {};

constexpr int kWideWidth = 301;  // 38 bytes a row, room for the word path and the edge

TEST_P(RenderPagePattern, SameDotsAsOneDotAtATime) {
  const PatternCase& c = GetParam();
  const uint64_t hi = 0xC3A5'0000'FFFF'8001ull;
  const uint64_t lo = c.lo;
  PageImage fast;
  fast.reset(kWideWidth, kHeight);
  fast.set_pattern(c.x, c.y, hi, lo);
  PageImage plain;
  plain.reset(kWideWidth, kHeight);
  for (int i = 0; i < 128; ++i) {
    const bool ink = i < 64 ? (hi >> (63 - i) & 1) != 0 : (lo >> (127 - i) & 1) != 0;
    if (ink && c.x + i < kWideWidth) plain.set(c.x + i, c.y);
  }
  for (int y = 0; y < kHeight + PageImage::kSpillRows; ++y) {
    for (int x = 0; x < kWideWidth; ++x) {
      ASSERT_EQ(fast.get(x, y), plain.get(x, y)) << "dot " << x << ", " << y;
    }
    ASSERT_EQ(fast.row(y)[fast.stride() - 1] & 0x07, 0) << "row " << y;
  }
  EXPECT_EQ(fast.strip_used(), plain.strip_used());
}

INSTANTIATE_TEST_SUITE_P(
    RenderGlyphRows, RenderPagePattern,
    testing::Values(PatternCase{"Aligned", 16, 0}, PatternCase{"Unaligned", 5, 3},
                    PatternCase{"LastWordBeforeTheEdge", 167, 7},
                    PatternCase{"AcrossTheLastByte", 170, 7},
                    PatternCase{"RunsOffTheRight", 250, 9}, PatternCase{"InTheStrip", 61, 50},
                    // Aligned, so every bit counts: the last ones fall on the padding.
                    PatternCase{"EndsOnThePadding", 176, 4, 0x8000'0000'0000'00FFull}),
    [](const testing::TestParamInfo<PatternCase>& info) { return info.param.name; });

}  // namespace
}  // namespace render
