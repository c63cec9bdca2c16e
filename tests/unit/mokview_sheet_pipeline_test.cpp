// Sheets encoded on worker threads come out in the order they went in, each with its own bytes,
// and a failed delivery stops the pipeline: nothing after it is delivered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tools/mokview/sheet_pipeline.h"

namespace mokview {
namespace {

using render::PageImage;

// The sheet's number is its width less 32; encoding takes longer for some sheets than others.
void encode(const PageImage& page, EncodedSheet* out) {
  const int n = page.width() - 32;
  if (n % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  out->width = page.width();
  out->height = page.height();
  out->bytes = "sheet " + std::to_string(n);
}

struct Outcome {
  std::vector<std::string> delivered;
  int accepted = 0;  // puts that returned true
  bool finished = false;
};

// Puts `sheets` sheets, the delivery failing at sheet `fail_at` (-1: never).
Outcome run(int threads, int sheets, int fail_at) {
  Outcome o;
  {
    SheetPipeline pipeline(
        encode,
        [&](EncodedSheet& s) {
          o.delivered.push_back(s.bytes);
          return static_cast<int>(o.delivered.size()) - 1 != fail_at;
        },
        threads);
    PageImage page;
    for (int i = 0; i < sheets; ++i) {
      page.reset(32 + i, 32);
      if (!pipeline.put(page)) break;
      ++o.accepted;
    }
    o.finished = pipeline.finish();
  }
  return o;
}

class MokviewSheetPipeline : public testing::TestWithParam<int> {};

TEST_P(MokviewSheetPipeline, DeliversEverySheetInOrder) {
  const Outcome o = run(GetParam(), 100, -1);
  EXPECT_TRUE(o.finished);
  EXPECT_EQ(o.accepted, 100);
  ASSERT_EQ(o.delivered.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(o.delivered[i], "sheet " + std::to_string(i));
}

TEST_P(MokviewSheetPipeline, AFailedDeliveryIsTheLast) {
  const Outcome o = run(GetParam(), 100, 5);
  EXPECT_FALSE(o.finished);
  ASSERT_EQ(o.delivered.size(), 6u);
  EXPECT_EQ(o.delivered.back(), "sheet 5");
  EXPECT_LT(o.accepted, 100);  // the caller learns of it and stops
}

INSTANTIATE_TEST_SUITE_P(MokviewThreads, MokviewSheetPipeline, testing::Values(0, 1, 4, 8));

}  // namespace
}  // namespace mokview
