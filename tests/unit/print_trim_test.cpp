// Trimming a slot line of the page image before it is printed.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/label_format.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"

namespace {

// Trims slot lines in place with trim_slot_line and compares both the returned position and the
// text left before the terminator. The last byte of a line never holds text: of 409 bytes,
// positions 0 to 407 can be kept, so a line full of Y keeps 408 of them and returns 407.
constexpr int kSlotLimit = kLineSize - 1;

// A slot line of 409 bytes: `fill` with `text` placed at `at`.
std::string slot(int at, const std::string& text, char fill = ' ') {
  std::string line(kLineSize, fill);
  line.replace(static_cast<size_t>(at), text.size(), text);
  return line;
}

TEST(TrimSlotLine, KeepsLeadingBlanksAndCutsAfterTheLastCharacter) {
  const std::string kanji = "\x8A\xBF";  // one double-byte character
  // A blank right after a lead byte is half of a character and stays, while the blank after the
  // complete pair 81 81 is cut. A pair starting at position 407 would need byte 408, so it is
  // dropped whole, and the blank before it goes too.
  const struct {
    const char* name;
    std::string line;
    std::string kept;
    int result;  // position of the last byte kept, 0 when nothing is
  } cases[] = {
      {"blank line", slot(0, ""), "", 0},
      {"text at 0", slot(0, "AB"), "AB", 1},
      {"text inside", slot(40, "No.7"), std::string(40, ' ') + "No.7", 43},
      {"inner blanks kept", slot(3, "A B"), "   A B", 5},
      {"tab after the text", slot(10, "B\t\t"), std::string(10, ' ') + "B", 10},
      {"tabs only", slot(5, "\t\t"), "", 0},
      {"character at the end", slot(2, "x" + kanji), "  x" + kanji, 4},
      {"blank second byte", slot(6, "\x81 "), std::string(6, ' ') + "\x81 ", 7},
      {"second byte of lead value", slot(6, "\x81\x81 "), std::string(6, ' ') + "\x81\x81", 7},
      {"lead byte after a character", slot(0, "\x8A\xBF\x81 "), "\x8A\xBF\x81 ", 3},
      {"terminator ends it", slot(1, std::string("AB\0CD", 5)), " AB", 2},
      {"lead byte before the terminator", slot(0, std::string("A\x81\0", 3)), "A\x81", 1},
      {"last position", slot(kSlotLimit - 1, "Z"), std::string(kSlotLimit - 1, ' ') + "Z",
       kSlotLimit - 1},
      {"character split by the limit", slot(kSlotLimit - 1, kanji), "", 0},
      {"character split after text", slot(kSlotLimit - 3, "Q " + kanji),
       std::string(kSlotLimit - 3, ' ') + "Q", kSlotLimit - 3},
      {"full line", slot(0, "", 'Y'), std::string(kSlotLimit, 'Y'), kSlotLimit - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    EXPECT_EQ(trim_slot_line(line.data()), c.result);
    // The position alone can't tell a blank line from one character kept at position 0, since both
    // give 0; the text settles it.
    EXPECT_EQ(std::string(line.c_str()), c.kept);
  }
}

}  // namespace
