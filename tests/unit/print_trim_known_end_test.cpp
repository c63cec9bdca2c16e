// Trimming a slot line whose blank end is known, as composition leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/layout/label_format.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"

namespace {

// A slot line of 409 bytes: spaces with `text` placed at `at`.
std::string slot(int at, const std::string& text) {
  std::string line(kLineSize, ' ');
  line.replace(static_cast<size_t>(at), text.size(), text);
  return line;
}

TEST(TrimSlotLineBefore, GivesWhatTheWholeScanGives) {
  const std::string kanji = "\x8A\xBF";
  const struct {
    const char* name;
    int at;
    std::string text;
    int kept;    // bytes kept
    int result;  // position of the last byte kept, 0 when nothing is
  } cases[] = {
      {"blank", 0, "", 0, 0},
      {"text at 0", 0, "AB", 2, 1},
      {"text far in", 200, "No.7", 204, 203},
      {"blanks inside the known end", 10, "B\t  ", 11, 10},
      {"character last", 2, "x" + kanji, 5, 4},
      {"blank second byte", 6, "\x81 ", 8, 7},
      {"terminator inside", 1, std::string("AB\0CD", 5), 3, 2},
      {"up to the limit", kLineSize - 3, "Z", kLineSize - 2, kLineSize - 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int end = c.at + static_cast<int>(c.text.size());
    // The known end exactly, one past it, and the end of the line.
    for (int blank_from : {end, end + 1, kLineSize - 1, kLineSize + 50}) {
      std::string line = slot(c.at, c.text);
      EXPECT_EQ(trim_slot_line_before(line.data(), blank_from), c.result) << blank_from;
      EXPECT_EQ(std::string(line.c_str()),
                slot(c.at, c.text).substr(0, static_cast<size_t>(c.kept)))
          << blank_from;
    }
  }
}

}  // namespace
