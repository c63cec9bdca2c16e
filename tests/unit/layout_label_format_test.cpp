// The label format: storing lines, the copy selector and the compiler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/listing.h"
#include "tests/unit/layout_test_util.h"

namespace {

// One expected slot; everything not given is zero.
struct Slot {
  int row;  // label line, from 1
  int slot;
  int type;
  int source;
  int field;
  int column;
  int size = 0;
  int height = 0;
  int bold = 0;
  int underline = 0;
  int grouping = 0;
  const char* leading = "";
  const char* trailing = "";
  int role = 0;
};

class LabelFormat : public LayoutState {
 protected:
  void compile(const std::vector<std::string>& lines) {
    char rest[] = "";
    begin_label_format(rest);
    for (const std::string& l : lines) {
      char buffer[1024];
      std::snprintf(buffer, sizeof buffer, "%s", l.c_str());
      ASSERT_EQ(store_label_line(buffer), 0);
    }
    EXPECT_EQ(compile_label_format(), 0);
  }
  void compile_u8(const std::vector<const char*>& lines) {
    std::vector<std::string> converted;
    for (const char* l : lines) converted.push_back(sj(l));
    compile(converted);
  }

  // The whole layout must hold the expected slots and nothing else.
  static void expect_layout(const std::vector<Slot>& slots) {
    LayoutLine expected[kLayoutLines];
    std::memset(expected, 0, sizeof expected);
    for (const Slot& s : slots) {
      LayoutLine& line = expected[s.row - 1];
      LayoutItem& item = line.item[s.slot];
      if (line.count < s.slot + 1) line.count = static_cast<int16_t>(s.slot + 1);
      item.type = static_cast<int16_t>(s.type);
      item.source_line = static_cast<int16_t>(s.source);
      item.field = static_cast<int16_t>(s.field);
      item.column = static_cast<int16_t>(s.column);
      item.size = static_cast<int16_t>(s.size);
      item.height = static_cast<int16_t>(s.height);
      item.bold = static_cast<int16_t>(s.bold);
      item.underline = static_cast<int16_t>(s.underline);
      item.grouping = static_cast<int16_t>(s.grouping);
      std::snprintf(item.leading, sizeof item.leading, "%s", sj(s.leading).c_str());
      std::snprintf(item.trailing, sizeof item.trailing, "%s", sj(s.trailing).c_str());
      item.role = static_cast<int16_t>(s.role);
    }
    for (int r = 0; r < kLayoutLines; ++r) {
      SCOPED_TRACE("label line " + std::to_string(r + 1));
      EXPECT_EQ(l_def[r].count, expected[r].count);
      for (int k = 0; k < kLayoutSlots; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const LayoutItem& a = l_def[r].item[k];
        const LayoutItem& e = expected[r].item[k];
        EXPECT_EQ(a.type, e.type);
        EXPECT_EQ(a.source_line, e.source_line);
        EXPECT_EQ(a.field, e.field);
        EXPECT_EQ(a.column, e.column);
        EXPECT_EQ(a.size, e.size);
        EXPECT_EQ(a.height, e.height);
        EXPECT_EQ(a.bold, e.bold);
        EXPECT_EQ(a.underline, e.underline);
        EXPECT_EQ(a.grouping, e.grouping);
        EXPECT_EQ(std::string(a.leading), std::string(e.leading));
        EXPECT_EQ(std::string(a.trailing), std::string(e.trailing));
        EXPECT_EQ(a.role, e.role);
        EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0) << "stray bytes in the slot";
      }
    }
  }
};

struct CompileCase {
  const char* name;
  std::vector<const char*> lines;
  std::vector<Slot> slots;
};

const std::vector<CompileCase>& compile_cases() {
  static const std::vector<CompileCase> cases = {
      {"position, column and field",
       {"文字=(5,3)標準[2]"},
       {{.row = 3, .slot = 0, .type = 2, .source = 1, .field = 2, .column = 4}}},
      {"no attribute word: the field is not read",
       {"文字=(5,3)[2]"},
       {{.row = 3, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 4}}},
      {"next line and last column",
       {"文字=標準[1]", "文字=標準[2]"},
       {{.row = 1, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 2, .slot = 0, .type = 2, .source = 2, .field = 2, .column = 0}}},
      {"centred carries over",
       {"文字=(c,4)標準[1]", "文字=標準[2]", "文字=(C,1)標準[3]"},
       {{.row = 4, .slot = 0, .type = 2, .source = 1, .field = 1, .column = -1},
        {.row = 5, .slot = 0, .type = 2, .source = 2, .field = 2, .column = -1},
        {.row = 1, .slot = 0, .type = 2, .source = 3, .field = 3, .column = -1}}},
      {"one number is the row",
       {"文字=(3,2)標準[1]", "文字=(7)標準[2]"},
       {{.row = 2, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 2},
        {.row = 7, .slot = 0, .type = 2, .source = 2, .field = 2, .column = 2}}},
      {"n and 0 mean the next row",
       {"文字=(1,2)標準", "文字=(4,n)標準", "文字=(2,0)標準", "文字=(3,N)標準"},
       {{.row = 2, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 3, .slot = 0, .type = 2, .source = 2, .field = 2, .column = 3},
        {.row = 4, .slot = 0, .type = 2, .source = 3, .field = 3, .column = 1},
        {.row = 5, .slot = 0, .type = 2, .source = 4, .field = 4, .column = 2}}},
      {"items on one line fill its slots",
       {"文字=(1,1)標準", "文字=(10,1)標準", "文字=(20,1)標準"},
       {{.row = 1, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 1, .slot = 1, .type = 2, .source = 2, .field = 2, .column = 9},
        {.row = 1, .slot = 2, .type = 2, .source = 3, .field = 3, .column = 19}}},
      {"bold and underline",
       {"文字=(1,1)強調下線[1]"},
       {{.row = 1,
         .slot = 0,
         .type = 2,
         .source = 1,
         .field = 1,
         .column = 0,
         .bold = 1,
         .underline = 1}}},
      {"size words: the latest in the table wins",
       {"文字=(1,1)縮小[1]", "文字=(1,2)横倍[2]", "文字=(1,3)４倍縮小[3]", "文字=(1,4)横倍標準[4]",
        "文字=(1,5)桁[5]"},
       {{.row = 1,
         .slot = 0,
         .type = 2,
         .source = 1,
         .field = 1,
         .column = 0,
         .size = 1,
         .height = 1},
        {.row = 2, .slot = 0, .type = 2, .source = 2, .field = 2, .column = 0, .size = 2},
        {.row = 3,
         .slot = 0,
         .type = 2,
         .source = 3,
         .field = 3,
         .column = 0,
         .size = 2,
         .height = 2},
        {.row = 4, .slot = 0, .type = 2, .source = 4, .field = 4, .column = 0, .size = 2},
        {.row = 5, .slot = 0, .type = 2, .source = 5, .field = 5, .column = 0, .grouping = 1}}},
      {"leading and trailing texts",
       {"文字=(1,1)\"前\"標準\"後\"[1]", "文字=\"a\"\"b\"標準\"c\"\"d\"[2]",
        "文字=\"\"強調\"\"[3]"},
       {{.row = 1,
         .slot = 0,
         .type = 2,
         .source = 1,
         .field = 1,
         .column = 0,
         .leading = "前",
         .trailing = "後"},
        {.row = 2,
         .slot = 0,
         .type = 2,
         .source = 2,
         .field = 2,
         .column = 0,
         .leading = "b",
         .trailing = "c"},
        {.row = 3, .slot = 0, .type = 2, .source = 3, .field = 3, .column = 0, .bold = 1}}},
      {"attribute word inside a quoted text",
       {"文字=(1,1)\"X\"\"Y標準\"[3]"},
       {{.row = 1,
         .slot = 0,
         .type = 2,
         .source = 1,
         .field = 3,
         .column = 0,
         .leading = "X",
         .trailing = "Y標準"}}},
      {"the boundary is the word latest in table order, not the rightmost",
       {"文字=(1,1)\"P\"強調\"Q\"標準\"R\"[1]"},
       {{.row = 1,
         .slot = 0,
         .type = 2,
         .source = 1,
         .field = 1,
         .column = 0,
         .bold = 1,
         .leading = "P",
         .trailing = "Q"}}},
      {"texts over 20 bytes are cut on whole characters",
       {"文字=(1,1)\"123456789012345678901234\"標準\"ABCDEFGHIJKLMNOPQRS表\"[1]",
        "文字=\"1234567890123456789表\"標準\"表表表表表表表表表表表\"[2]"},
       {{.row = 1,
         .slot = 0,
         .type = 2,
         .source = 1,
         .field = 1,
         .column = 0,
         .leading = "12345678901234567890",
         .trailing = "ABCDEFGHIJKLMNOPQRS"},
        {.row = 2,
         .slot = 0,
         .type = 2,
         .source = 2,
         .field = 2,
         .column = 0,
         .leading = "1234567890123456789",
         .trailing = "表表表表表表表表表表"}}},
      {"NON field leaves the last field alone",
       {"文字=(1,1)標準[NON]", "文字=標準", "文字=標準[0]", "文字=標準[non]"},
       {{.row = 1, .slot = 0, .type = 2, .source = 1, .field = -1, .column = 0},
        {.row = 2, .slot = 0, .type = 2, .source = 2, .field = 1, .column = 0},
        {.row = 3, .slot = 0, .type = 2, .source = 3, .field = 2, .column = 0},
        {.row = 4, .slot = 0, .type = 2, .source = 4, .field = 3, .column = 0}}},
      {"a given field moves the last field",
       {"文字=標準[7]", "文字=標準", "文字=標準[2]", "文字=標準"},
       {{.row = 1, .slot = 0, .type = 2, .source = 1, .field = 7, .column = 0},
        {.row = 2, .slot = 0, .type = 2, .source = 2, .field = 8, .column = 0},
        {.row = 3, .slot = 0, .type = 2, .source = 3, .field = 2, .column = 0},
        {.row = 4, .slot = 0, .type = 2, .source = 4, .field = 3, .column = 0}}},
      {"newline items take no field",
       {"改行(3,2)[5]", "改行", "文字=標準"},
       {{.row = 2, .slot = 0, .type = 1, .source = 1, .field = 0, .column = 2},
        {.row = 3, .slot = 0, .type = 1, .source = 2, .field = 0, .column = 2},
        {.row = 4, .slot = 0, .type = 2, .source = 3, .field = 1, .column = 2}}},
      {"lines without an item word are ignored",
       {"", "; note", "文字", "CODE39", "jan8=(1,1)2x1", "x文字=標準", "文字=(2,2)標準"},
       {{.row = 2, .slot = 0, .type = 2, .source = 7, .field = 1, .column = 1}}},
      {"escaped delimiters",
       {"文字=(3\\,2)標準[1]", "文字=\\(5,3)標準\\[9][4]"},
       {{.row = 3, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 4, .slot = 0, .type = 2, .source = 2, .field = 4, .column = 0}}},
      {"a later comma sets the column again",
       {"文字=(5,3)標準\"a,b\"[1]"},
       {{.row = 3, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 2, .trailing = "a,b"}}},
      {"second bytes of characters are no delimiters",
       {"文字=ソ(4,2)標準[1]", "文字=(1,4)標準ー2]"},  // ソ is 83 5C, ー is 81 5B
       {{.row = 2, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 3},
        {.row = 4, .slot = 0, .type = 2, .source = 2, .field = 2, .column = 0}}},
      {"barcode over three lines with text",
       {"JAN13=(2,5)2x3[4]"},
       {{.row = 5,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 4,
         .column = 1,
         .size = 2,
         .height = 3,
         .role = 3},
        {.row = 6,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 4,
         .column = 1,
         .size = 2,
         .height = 3,
         .role = 3},
        {.row = 7,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 4,
         .column = 1,
         .size = 2,
         .height = 3,
         .role = 4}}},
      {"barcode without text line",
       {"NW7=(2,5)2x3\"-\"[4]"},
       {{.row = 5,
         .slot = 0,
         .type = 5,
         .source = 1,
         .field = 4,
         .column = 1,
         .size = 2,
         .height = 3,
         .trailing = "-",
         .role = 1},
        {.row = 6,
         .slot = 0,
         .type = 5,
         .source = 1,
         .field = 4,
         .column = 1,
         .size = 2,
         .height = 3,
         .trailing = "-",
         .role = 1},
        {.row = 7,
         .slot = 0,
         .type = 5,
         .source = 1,
         .field = 4,
         .column = 1,
         .size = 2,
         .height = 3,
         .trailing = "-",
         .role = 2}}},
      {"barcode copies go into the next free slot",
       {"文字=(1,6)標準[1]", "文字=(9,6)標準[2]", "CODE39=(2,5)1x2[3]"},
       {{.row = 6, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 6, .slot = 1, .type = 2, .source = 2, .field = 2, .column = 8},
        {.row = 5,
         .slot = 0,
         .type = 6,
         .source = 3,
         .field = 3,
         .column = 1,
         .size = 1,
         .height = 2,
         .role = 3},
        {.row = 6,
         .slot = 2,
         .type = 6,
         .source = 3,
         .field = 3,
         .column = 1,
         .size = 1,
         .height = 2,
         .role = 4}}},
      {"magnification and height are limited to 1 to 8",
       {"JAN8=(1,1)12x0[1]", "JAN8=(1,3)0x9\"+\"[2]", "JAN8=(1,5)x[3]"},
       {{.row = 1,
         .slot = 0,
         .type = 3,
         .source = 1,
         .field = 1,
         .column = 0,
         .size = 8,
         .height = 1,
         .role = 4},
        {.row = 3,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 4,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 5,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 5,
         .slot = 1,
         .type = 3,
         .source = 3,
         .field = 3,
         .column = 0,
         .size = 1,
         .height = 1,
         .role = 4},
        {.row = 6,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 7,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 8,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 9,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 3},
        {.row = 10,
         .slot = 0,
         .type = 3,
         .source = 2,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 8,
         .trailing = "+",
         .role = 4}}},
      {"the last x wins; the number starts after the last = or )",
       {"JAN13=(1,1)2x1)3x2[5]", "JAN13=(1,3)2x1 3x2[6]"},
       {{.row = 1,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 5,
         .column = 0,
         .size = 3,
         .height = 2,
         .role = 3},
        {.row = 2,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 5,
         .column = 0,
         .size = 3,
         .height = 2,
         .role = 4},
        {.row = 3,
         .slot = 0,
         .type = 4,
         .source = 2,
         .field = 6,
         .column = 0,
         .size = 2,
         .height = 2,
         .role = 3},
        {.row = 4,
         .slot = 0,
         .type = 4,
         .source = 2,
         .field = 6,
         .column = 0,
         .size = 2,
         .height = 2,
         .role = 4}}},
      {"barcode without x has no size, height or role",
       {"NW7=(1,1)[2]", "CODE39=(1,2)2X2[3]"},
       {{.row = 1, .slot = 0, .type = 5, .source = 1, .field = 1, .column = 0},
        {.row = 2, .slot = 0, .type = 6, .source = 2, .field = 2, .column = 0}}},
      {"a character ending in 78 is no x",
       {"JAN8=(1,1)2ベ3[2]"},  // ベ is 83 78
       {{.row = 1, .slot = 0, .type = 3, .source = 1, .field = 1, .column = 0}}},
  };
  return cases;
}

TEST_F(LabelFormat, Compiles) {
  for (const CompileCase& c : compile_cases()) {
    SCOPED_TRACE(c.name);
    reset();
    compile_u8(c.lines);
    expect_layout(c.slots);
  }
}

TEST_F(LabelFormat, PositionsOutsideTheTableAreLeftOut) {
  const std::vector<CompileCase> cases = {
      {"rows below 1 and above 30",
       {"文字=(1,-1)標準", "文字=(1,31)標準", "文字=(1,999)標準", "文字=(1,-3)標準",
        "JAN13=(1,-1)2x3", "文字=(1,30)標準[9]"},
       {{.row = 30, .slot = 0, .type = 2, .source = 6, .field = 9, .column = 0}}},
      {"rows running on past 30",
       {"文字=(1,30)標準[1]", "文字=標準[2]", "文字=(1,2)標準[3]"},
       {{.row = 30, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 2, .slot = 0, .type = 2, .source = 3, .field = 3, .column = 0}}},
      {"a sixth item on one line",
       {"文字=(1,1)標準[1]", "文字=(1,1)標準[2]", "文字=(1,1)標準[3]", "文字=(1,1)標準[4]",
        "文字=(1,1)標準[5]", "文字=(1,1)標準[6]", "文字=(1,2)標準[7]"},
       {{.row = 1, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 1, .slot = 1, .type = 2, .source = 2, .field = 2, .column = 0},
        {.row = 1, .slot = 2, .type = 2, .source = 3, .field = 3, .column = 0},
        {.row = 1, .slot = 3, .type = 2, .source = 4, .field = 4, .column = 0},
        {.row = 1, .slot = 4, .type = 2, .source = 5, .field = 5, .column = 0},
        {.row = 2, .slot = 0, .type = 2, .source = 7, .field = 7, .column = 0}}},
      {"a barcode running past line 30",
       {"JAN13=(1,29)2x4[1]"},
       {{.row = 29,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 1,
         .column = 0,
         .size = 2,
         .height = 4,
         .role = 3},
        {.row = 30,
         .slot = 0,
         .type = 4,
         .source = 1,
         .field = 1,
         .column = 0,
         .size = 2,
         .height = 4,
         .role = 3}}},
      {"a barcode copy into a full line",
       {"文字=(1,2)標準[1]", "文字=(1,2)標準[1]", "文字=(1,2)標準[1]", "文字=(1,2)標準[1]",
        "文字=(1,2)標準[1]", "JAN8=(1,1)1x3[2]"},
       {{.row = 2, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0},
        {.row = 2, .slot = 1, .type = 2, .source = 2, .field = 1, .column = 0},
        {.row = 2, .slot = 2, .type = 2, .source = 3, .field = 1, .column = 0},
        {.row = 2, .slot = 3, .type = 2, .source = 4, .field = 1, .column = 0},
        {.row = 2, .slot = 4, .type = 2, .source = 5, .field = 1, .column = 0},
        {.row = 1,
         .slot = 0,
         .type = 3,
         .source = 6,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 3,
         .role = 3},
        {.row = 3,
         .slot = 0,
         .type = 3,
         .source = 6,
         .field = 2,
         .column = 0,
         .size = 1,
         .height = 3,
         .role = 4}}},
  };
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    compile_u8(c.lines);
    expect_layout(c.slots);
  }
}

TEST_F(LabelFormat, FullLinesOfDelimitersStayInside) {
  const char* fills[] = {"(", "[", "\"", "\\", ")", ",", "x", "([\"\\", "\"(,)[]x\\", "=x"};
  const char* words[] = {"文字=", "JAN13=", "改行", "CODE39="};
  for (const char* word : words) {
    for (const char* fill : fills) {
      std::string line = sj(word);
      while (line.size() < 408) line += fill;
      line.resize(408);
      SCOPED_TRACE(line.substr(0, 12));
      reset();
      std::vector<std::string> lines(10, line);
      lines.push_back(sj(word) + std::string(500, fill[0]));
      compile(lines);
      for (int r = 0; r < kLayoutLines; ++r) {
        ASSERT_GE(l_def[r].count, 0);
        ASSERT_LE(l_def[r].count, kLayoutSlots);
        for (const LayoutItem& item : l_def[r].item) {
          EXPECT_LE(std::strlen(item.leading), 20u);
          EXPECT_LE(std::strlen(item.trailing), 20u);
        }
      }
    }
  }
}

TEST_F(LabelFormat, TheDirectiveSetsTheCopySelectorAndClearsTheLines) {
  const struct {
    const char* rest;
    int selector;
  } cases[] = {{"3", 3}, {"X3", -3}, {"x2", -2}, {"X2", -2},      {"", 0},
               {"0", 0}, {"-4", -4}, {"abc", 0}, {"70000", 4464}, {" 5", 5}};
  for (const auto& c : cases) {
    char line[] = "ABC";
    store_label_line(line);
    char rest[32];
    std::snprintf(rest, sizeof rest, "%s", c.rest);
    begin_label_format(rest);
    EXPECT_EQ(copies_selector, c.selector) << c.rest;
    EXPECT_EQ(label_line_count, 0);
    for (int i = 0; i < kLabelDefLines; ++i) {
      for (int j = 0; j < kLineSize; ++j) ASSERT_EQ(label_def[i][j], 0) << i << " " << j;
    }
  }
}

TEST_F(LabelFormat, StoredLinesAreTrimmedAndCutAt408) {
  char line[1024];
  std::snprintf(line, sizeof line, "  %s  \t", sj("文字=標準[1]").c_str());
  EXPECT_EQ(store_label_line(line), 0);
  std::string long_line = sj("文字=") + std::string(600, 'a');
  std::snprintf(line, sizeof line, "%s", long_line.c_str());
  EXPECT_EQ(store_label_line(line), 0);
  line[0] = 0;
  EXPECT_EQ(store_label_line(line), 0);
  EXPECT_EQ(label_line_count, 3);
  EXPECT_EQ(std::string(label_def[0]), sj("文字=標準[1]"));
  EXPECT_EQ(std::string(label_def[1]), long_line.substr(0, 408));
  EXPECT_EQ(std::string(label_def[2]), "");
}

TEST_F(LabelFormat, TwoFormatsOfAHundredLinesAreStoredInFull) {
  for (int round = 0; round < 2; ++round) {
    char rest[] = "";
    begin_label_format(rest);
    for (int i = 0; i < 100; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "%s(%d,%d)%s", sj("文字=").c_str(), round + 1, i % 30 + 1,
                    sj("標準").c_str());
      ASSERT_EQ(store_label_line(line), 0);
    }
    EXPECT_EQ(label_line_count, 100);
    EXPECT_EQ(label_def[100][0], 0);
    compile_label_format();
    // Lines 1 to 30 were each named by several format lines; only five fit.
    EXPECT_EQ(l_def[0].count, 4);  // format lines 1, 31, 61, 91
    EXPECT_EQ(l_def[0].item[3].source_line, 91);
    EXPECT_EQ(l_def[29].count, 3);
    EXPECT_EQ(l_def[0].item[0].column, round);
  }
}

TEST_F(LabelFormat, EachCompilationStartsAfresh) {
  compile_u8({"文字=(5,5)標準[3]"});
  compile_u8({"文字=標準"});
  expect_layout({{.row = 1, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0}});
}

class DefaultLayout : public LabelFormat {};

TEST_F(DefaultLayout, EveryListedLineShowsItsOwnField) {
  const struct {
    int lines;
    int filled;
  } cases[] = {{8, 8}, {1, 1}, {0, 0}, {-3, 0}, {30, 30}, {31, 30}, {200, 30}, {-32768, 0}};
  for (const auto& c : cases) {
    reset();
    page_format[kLabelLines] = static_cast<int16_t>(c.lines);
    EXPECT_EQ(prepare_definitions(), 0);
    for (int r = 0; r < kLayoutLines; ++r) {
      SCOPED_TRACE(std::to_string(c.lines) + " lines, line " + std::to_string(r + 1));
      LayoutItem expected{};
      if (r < c.filled) {
        expected.type = kItemText;
        expected.field = static_cast<int16_t>(r + 1);
      }
      EXPECT_EQ(l_def[r].count, 0);
      EXPECT_EQ(std::memcmp(&l_def[r].item[0], &expected, sizeof expected), 0);
      LayoutItem empty{};
      for (int k = 1; k < kLayoutSlots; ++k) {
        EXPECT_EQ(std::memcmp(&l_def[r].item[k], &empty, sizeof empty), 0);
      }
    }
  }
}

TEST_F(DefaultLayout, ItemsBeyondTheLabelLinesDoNotCount) {
  compile_u8({"文字=(3,5)標準[2]"});
  page_format[kLabelLines] = 4;
  prepare_definitions();
  EXPECT_EQ(l_def[0].item[0].type, kItemText);
  EXPECT_EQ(l_def[3].item[0].field, 4);
  EXPECT_EQ(l_def[4].item[0].source_line, 1);
  EXPECT_EQ(l_def[4].item[0].field, 2);

  reset();
  compile_u8({"文字=(3,4)標準[2]"});
  page_format[kLabelLines] = 4;
  prepare_definitions();
  EXPECT_EQ(l_def[0].item[0].type, kItemEmpty);
  EXPECT_EQ(l_def[3].item[0].field, 2);
}

TEST_F(DefaultLayout, PreparationTidiesTheNames) {
  std::snprintf(header_name, sizeof header_name, " HEAD.DEF ");
  std::snprintf(print_port_name, sizeof print_port_name, "  OUT.TXT");
  std::snprintf(error_port_name, sizeof error_port_name, "ERR.TXT\t");
  prepare_definitions();
  EXPECT_STREQ(header_name, "HEAD.DEF");
  EXPECT_STREQ(print_port_name, "OUT.TXT");
  EXPECT_STREQ(error_port_name, "ERR.TXT");
}

}  // namespace

namespace {

// Lines made of delimiters, digits, letters and lead bytes (also at the very end).
TEST_F(LabelFormat, ArbitraryLinesStayInside) {
  const char alphabet[] = "([\",)]\\x=cNn0123456789 -\x81\x95\x83\x5c\x5b\x78\xe0\xfc";
  const std::string words[] = {sj("文字="), sj("JAN8="), sj("CODE39="), sj("改行")};
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines;
    for (int n = 0; n < 40; ++n) {
      std::string line = words[next() % 4];
      size_t length = next() % 420;
      while (line.size() < length) line += alphabet[next() % (sizeof alphabet - 1)];
      lines.push_back(line);
    }
    reset();
    compile(lines);
    for (int r = 0; r < kLayoutLines; ++r) {
      ASSERT_GE(l_def[r].count, 0);
      ASSERT_LE(l_def[r].count, kLayoutSlots);
      for (const LayoutItem& item : l_def[r].item) {
        ASSERT_LE(std::strlen(item.leading), 20u);
        ASSERT_LE(std::strlen(item.trailing), 20u);
      }
    }
    for (const std::string& line : lines) {
      std::string text = line.substr(0, 408);
      int commas = split_fields(text.c_str(), prn_data);
      ASSERT_GE(commas, 0);
      ASSERT_LE(commas, kFieldCount);
      for (int f = 0; f < kFieldCount; ++f) ASSERT_EQ(prn_data[f][kFieldSize - 1], 0);
      parse_printer_code(kCodeGraphics, text.c_str());
      ASSERT_LE(p_code[kCodeGraphics].count, kCodeBytes);
      ASSERT_GE(p_code[kCodeGraphics].count, 0);
    }
  }
}

}  // namespace
