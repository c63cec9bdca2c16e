// Graphics columns drawn eight at a time land on the same dots as drawn one dot at a time,
// wherever the band starts and however it is clipped at the edges of the sheet and its strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tools/mokview/page_image.h"

namespace mokview {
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

class MokviewPageColumns : public testing::TestWithParam<BandCase> {};

constexpr int kWidth = 45;   // not a whole number of bytes: the last byte has padding
constexpr int kHeight = 40;  // and 32 rows of strip below

TEST_P(MokviewPageColumns, SameDotsAsOneDotAtATime) {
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
    MokviewBands, MokviewPageColumns,
    testing::Values(BandCase{"AlignedInside", 8, 3, 24}, BandCase{"UnalignedStart", 3, 0, 30},
                    BandCase{"ShorterThanEight", 16, 5, 5}, BandCase{"RunsOffTheRight", 29, 2, 30},
                    BandCase{"StartsOffTheRight", 45, 2, 8}, BandCase{"AboveTheTop", 0, -9, 24},
                    BandCase{"IntoTheStrip", 8, 30, 24}, BandCase{"OffTheBottom", 8, 64, 24},
                    BandCase{"LastRowsOfTheStrip", 1, 60, 40}, BandCase{"Empty", 8, 0, 0}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mokview
