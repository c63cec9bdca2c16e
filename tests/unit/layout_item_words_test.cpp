// The label format compiler's header names and words: which field each item gets, which slot each
// name fills, and what the date and serial words print.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/layout/item_words.h"
#include "tests/unit/layout_test_util.h"

namespace {

// Compiles small label formats and checks which field the bracketed group of each item ends up
// with, and what date and serial words print. The compile helper resets the word state, begins a
// format, stores the lines and compiles them, in that order; the tests then read l_def and
// item_words_state. Names take fields that numbers leave free, while words count down from
// kFirstWordField. A field of -1 marks an item that shows nothing.
class ItemWords : public LayoutState {
 protected:
  void compile(const std::string& directive_rest, const std::vector<const char*>& lines) {
    reset_item_words_state();
    char rest[32];
    std::snprintf(rest, sizeof rest, "%s", directive_rest.c_str());
    begin_label_format(rest);
    for (const char* l : lines) {
      char buffer[1024];
      std::snprintf(buffer, sizeof buffer, "%s", sj(l).c_str());
      // A failed ASSERT leaves only this helper, so the calling test goes on with its own checks.
      ASSERT_EQ(store_label_line(buffer), 0);
    }
    ASSERT_EQ(compile_label_format(), 0);
  }
  // The field of each item, label line by label line (one item a line).
  static std::vector<int> fields(int lines) {
    std::vector<int> out;
    // Reading slot 0 alone is enough because the cases put each item on a label line of its own.
    for (int r = 0; r < lines; ++r) out.push_back(l_def[r].item[0].field);
    return out;
  }
};

struct FieldCase {
  const char* name;
  const char* copies;  // after /LABEL_FORMAT=
  std::vector<const char*> lines;
  std::vector<int> fields;  // of the item on label lines 1, 2, ...
};

TEST_F(ItemWords, NamesTakeTheLowestFieldsThatNumbersLeaveFree) {
  const int kWord0 = kFirstWordField;
  // Names are placed after the numbers of the whole format are known: with [品名], [1] and [3] the
  // name gets 2, although the 3 comes later. The next field follows the last number and ignores
  // NON and names, so [5], [NON], [] gives 5, -1, 6.
  const std::vector<FieldCase> cases = {
      {"names alone, in the order met",
       "",
       {"文字=(1,1)標準[品名]", "文字=(1,2)標準[価格]", "文字=(1,3)標準[品名]"},
       {1, 2, 1}},
      {"around numbered fields, a later one too",
       "",
       {"文字=(1,1)標準[品名]", "文字=(1,2)標準[1]", "文字=(1,3)標準[3]"},
       {2, 1, 3}},
      {"beside the copy count's field", "1", {"文字=(1,1)標準[品名]"}, {2}},
      {"blanks around a name do not count",
       "",
       {"文字=(1,1)標準[ 品名 ]", "文字=(1,2)標準[品名]"},
       {1, 1}},
      {"numbers, NON and the next field as before",
       "",
       {"文字=(1,1)標準[ 5]", "文字=(1,2)標準[NON]", "文字=(1,3)標準[]", "文字=(1,4)標準[-1]"},
       {5, -1, 6, -1}},
      {"a name does not move the next field",
       "",
       {"文字=(1,1)標準[2]", "文字=(1,2)標準[品名]", "文字=(1,3)標準"},
       {2, 1, 3}},
      {"words share an entry when equal",
       "",
       {"文字=(1,1)標準[#日付]", "文字=(1,2)標準[#和暦+30]", "文字=(1,3)標準[#日付]",
        "文字=(1,4)標準[#連番]"},
       {kWord0, kWord0 - 1, kWord0, kWord0 - 2}},
      {"a # group that is no word shows nothing",
       "",
       {"文字=(1,1)標準[#日付+]", "文字=(1,2)標準[#日付 +1]", "文字=(1,3)標準[#連番+1]",
        "文字=(1,4)標準[#日付+100000]"},
       {-1, -1, -1, -1}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    compile(c.copies, c.lines);
    EXPECT_EQ(fields(static_cast<int>(c.lines.size())), c.fields);
  }
}

TEST_F(ItemWords, ABarcodeOfANameFillsTheSameSlotOnEachLine) {
  compile("", {"文字=(1,1)標準[1]", "CODE39=(1,2)1x2[品番]"});
  EXPECT_EQ(l_def[1].item[0].field, 2);
  EXPECT_EQ(l_def[2].item[0].field, 2);
  ASSERT_EQ(item_words_state.name_count, 1);
  EXPECT_EQ(item_words_state.names[0].source_line, 2);
}

TEST_F(ItemWords, NoSlotLeftPastThirtyFields) {
  std::vector<std::string> owned;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 0; j < 5; ++j) {
      // Six rows of five items use the numbers 1 to 30, the last being (6 - 1) * 5 + 4 + 1 = 30.
      owned.push_back("文字=(" + std::to_string(j * 5 + 1) + "," + std::to_string(i) + ")標準[" +
                      std::to_string((i - 1) * 5 + j + 1) + "]");
    }
  }
  owned.push_back("文字=(1,7)標準[品名]");
  std::vector<const char*> lines;
  // The pointers are taken once the list has stopped growing, since a reallocation would move the
  // strings they point into.
  for (const std::string& l : owned) lines.push_back(l.c_str());
  compile("", lines);
  // With no field free the item gets -1, while the name entry itself keeps 0.
  EXPECT_EQ(l_def[6].item[0].field, -1);
  ASSERT_EQ(item_words_state.name_count, 1);
  EXPECT_EQ(item_words_state.names[0].field, 0);
}

struct ShownCase {
  const char* word;
  CivilDate today;
  int64_t serial;
  int width;
  const char* shown;  // UTF-8
};

TEST_F(ItemWords, WhatAWordFieldPrints) {
  // Thirty days before 1 March 2026 is 30 January, as that February has 28 days. The width is a
  // minimum that includes the sign: -7 in width 3 prints as -07, and 12345 is not cut.
  const ShownCase cases[] = {
      {"#日付", {2026, 12, 30}, 0, 0, "2026/12/30"},
      {"#日付-30", {2026, 3, 1}, 0, 0, "2026/01/30"},
      {"#和暦+1", {2019, 4, 30}, 0, 0, "令和元年5月1日"},
      {"#連番", {2026, 1, 1}, 7, 4, "0007"},
      {"#連番", {2026, 1, 1}, -7, 3, "-07"},
      {"#連番", {2026, 1, 1}, 12345, 3, "12345"},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string line = std::string("文字=(1,1)標準[") + c.word + "]";
    compile("", {line.c_str()});
    // These values are set after compile, which resets the word state.
    item_words_state.today = c.today;
    item_words_state.serial_settings.width = c.width;
    item_words_state.serial.current = c.serial;
    char out[64];
    const size_t n = format_word_field(l_def[0].item[0].field, out, sizeof out);
    EXPECT_EQ(std::string(out, n), sj(c.shown));
  }
}

}  // namespace
