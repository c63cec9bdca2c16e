// The catalogue is turned into the exact Shift-JIS bytes at build time.
#include "texts.h"

#include <gtest/gtest.h>

#include <string>

TEST(Texts, CatalogueHoldsShiftJisBytes) {
  EXPECT_EQ(std::string(texts::kFileOpenFailed),
            "\xCC\xA7\xB2\xD9(%s)\x82\xAA\x83I\x81[\x83v"
            "\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82"
            "\xF1\x81\x44\n");
  EXPECT_EQ(std::string(texts::kKeyLinePitch), "\x82\x50\x8D\x73=");    // １行=
  EXPECT_EQ(std::string(texts::kKeyTab), "\x82\x73\x82\x60\x82\x61=");  // ＴＡＢ=
  EXPECT_EQ(std::string(texts::kAttrGrouping), "\x8C\x85");             // 桁
  EXPECT_EQ(std::string(texts::kAbortPrompt),
            "\r<<< \x92\x86\x8E~[A] / \x91\xB1\x8Ds[C] >>>\n%c");  // 中止 続行
}
