// The label format: storing lines, the copy selector and the compiler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/listing.h"
#include "tests/unit/layout_test_util.h"

namespace {

// One expected slot; everything not given is zero.
struct Slot {
  int row = 0;  // label line, from 1
  int slot = 0;
  int type = 0;
  int source = 0;
  int field = 0;
  // Counted from 0, so column 5 in a format line is 4 here; -1 stands for centred.
  int column = 0;
  int size = 0;
  int height = 0;
  int bold = 0;
  int underline = 0;
  int grouping = 0;
  const char* leading = "";
  const char* trailing = "";
  // In the expected barcodes, 3 marks a line of a symbol with a text line and 4 its last line; 1
  // and 2 are the same for a symbol without text. It stays 0 for other items and for a barcode
  // without a size.
  int role = 0;

  // This and the other modifiers return a changed copy, so they can be chained and one base item
  // can serve several expectations.
  Slot sized(int s, int h) const {
    Slot c = *this;
    c.size = s;
    c.height = h;
    return c;
  }
  Slot styled(int b, int u, int g) const {
    Slot c = *this;
    c.bold = b;
    c.underline = u;
    c.grouping = g;
    return c;
  }
  Slot with_role(int r) const {
    Slot c = *this;
    c.role = r;
    return c;
  }
  Slot texts(const char* lead, const char* trail) const {
    Slot c = *this;
    c.leading = lead;
    c.trailing = trail;
    return c;
  }
};
using Slots = std::vector<Slot>;

// Lets one case list several items in one expression. The order has no effect, since expect_layout
// places each slot by its own row and number.
Slots operator+(Slots a, const Slots& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Slot at(int row, int slot, int type, int source, int field, int column) {
  Slot s;
  s.row = row;
  s.slot = slot;
  s.type = type;
  s.source = source;
  s.field = field;
  s.column = column;
  return s;
}
Slot text(int row, int slot, int source, int field, int column) {
  return at(row, slot, kItemText, source, field, column);
}
// A barcode item; bars() places it.
Slot bar(int type, int source, int field, int column, int size, int height) {
  // The 0 for the row is a placeholder: expect_layout subtracts 1 from it, so the item must go
  // through bars() before it is compared.
  return at(0, 0, type, source, field, column).sized(size, height);
}
// A barcode and its copies on label lines row, row + 1, ...: in slots[s] with roles[s].
Slots bars(int row, const std::vector<int>& slots, const std::vector<int>& roles, Slot item) {
  Slots out;
  for (size_t s = 0; s < slots.size(); ++s) {
    item.row = row + static_cast<int>(s);
    item.slot = slots[s];
    item.role = roles[s];
    out.push_back(item);
  }
  return out;
}

class LabelFormat : public LayoutState {
 protected:
  // Takes bytes as they are, so tests can pass Shift-JIS or broken characters; compile_u8 converts
  // first.
  void compile(const std::vector<std::string>& lines) {
    char rest[] = "";
    begin_label_format(rest);
    for (const std::string& l : lines) {
      char buffer[1024];
      // The line is copied because store_label_line takes a buffer it may write to.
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
  static void expect_layout(const Slots& slots) {
    LayoutLine expected[kLayoutLines];
    // Clearing the whole array, padding included, is what makes the memcmp below meaningful.
    std::memset(expected, 0, sizeof expected);
    for (const Slot& s : slots) {
      LayoutLine& line = expected[s.row - 1];
      LayoutItem& item = line.item[s.slot];
      // The count is the highest slot used plus one, whatever order the slots are listed in.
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
        // The members are compared one by one as well, so that a failure names the member that
        // differs.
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
        // This also covers the bytes behind the end of each text, which the compiler must leave
        // zero.
        EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0) << "stray bytes in the slot";
      }
    }
  }

  struct Case {
    const char* name;
    std::vector<const char*> lines;
    Slots slots;
  };
  void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // A case must not depend on the one before it, so the layout state starts again each time.
      reset();
      compile_u8(c.lines);
      expect_layout(c.slots);
    }
  }
};

TEST_F(LabelFormat, PositionsAndTheCompilerMemory) {
  // The position is (column,row), and what a line leaves out comes from the line before: after
  // (3,2) a lone (7) keeps the column and changes the row. In (3\,2) the comma is escaped, so the
  // 3 is the only number and becomes the row. Ignored lines still count for the source line, so
  // the item after six of them has source 7.
  run_cases({
      {"position, column and field", {"文字=(5,3)標準[2]"}, {text(3, 0, 1, 2, 4)}},
      {"no attribute word: the field is not read", {"文字=(5,3)[2]"}, {text(3, 0, 1, 1, 4)}},
      {"next line and last column",
       {"文字=標準[1]", "文字=標準[2]"},
       {text(1, 0, 1, 1, 0), text(2, 0, 2, 2, 0)}},
      {"centred carries over",
       {"文字=(c,4)標準[1]", "文字=標準[2]", "文字=(C,1)標準[3]"},
       {text(4, 0, 1, 1, -1), text(5, 0, 2, 2, -1), text(1, 0, 3, 3, -1)}},
      {"one number is the row",
       {"文字=(3,2)標準[1]", "文字=(7)標準[2]"},
       {text(2, 0, 1, 1, 2), text(7, 0, 2, 2, 2)}},
      {"n and 0 mean the next row",
       {"文字=(1,2)標準", "文字=(4,n)標準", "文字=(2,0)標準", "文字=(3,N)標準"},
       {text(2, 0, 1, 1, 0), text(3, 0, 2, 2, 3), text(4, 0, 3, 3, 1), text(5, 0, 4, 4, 2)}},
      {"a column of 0 is the last column; a negative one stays",
       {"文字=(7,1)標準", "文字=(0,2)標準", "文字=(-3,3)標準", "文字=標準"},
       {text(1, 0, 1, 1, 6), text(2, 0, 2, 2, 6), text(3, 0, 3, 3, -3), text(4, 0, 4, 4, -3)}},
      {"items on one line fill its slots",
       {"文字=(1,1)標準", "文字=(10,1)標準", "文字=(20,1)標準"},
       {text(1, 0, 1, 1, 0), text(1, 1, 2, 2, 9), text(1, 2, 3, 3, 19)}},
      {"newline items take no field",
       {"改行(3,2)[5]", "改行", "文字=標準"},
       {at(2, 0, kItemNewline, 1, 0, 2), at(3, 0, kItemNewline, 2, 0, 2), text(4, 0, 3, 1, 2)}},
      {"lines without an item word are ignored",
       {"", "; note", "文字", "CODE39", "jan8=(1,1)2x1", "x文字=標準", "文字=(2,2)標準"},
       {text(2, 0, 7, 1, 1)}},
      {"escaped delimiters",
       {"文字=(3\\,2)標準[1]", "文字=\\(5,3)標準\\[9][4]"},
       {text(3, 0, 1, 1, 0), text(4, 0, 2, 4, 0)}},
      {"a later comma sets the column again",
       {"文字=(5,3)標準\"a,b\"[1]"},
       {text(3, 0, 1, 1, 2).texts("", "a,b")}},
      {"a later parenthesis sets the row again",
       {"文字=(5,3)標準\"(7)\"[1]"},
       {text(7, 0, 1, 1, 4).texts("", "(7)")}},
      // A double-byte character is never a delimiter, whatever its second byte.
      {"second bytes of characters are no delimiters",
       {"文字=ソ(4,2)標準[1]",        // ソ is 83 5C
        "文字=(1,4)標準ー7]",         // ー is 81 5B
        "文字=(2,5)標準\"ゼ3]\"[2]",  // ゼ is 83 5B
        "文字=表(9,9)標準[4]"},       // 表 is 95 5C
       {text(2, 0, 1, 1, 3), text(4, 0, 2, 2, 0), text(5, 0, 3, 2, 1).texts("", "ゼ3]"),
        text(9, 0, 4, 4, 8)}},
  });
}

TEST_F(LabelFormat, AttributesTextsAndFields) {
  // Texts are cut to 20 bytes without splitting a character: 19 digits and 表 make 21 bytes, so 表
  // goes, while 18 digits and 表 fit exactly. An item without a usable number takes the last field
  // plus one: [7] is followed by 8, and [0], [non] and an unclosed [5 count as no number. NON and
  // negative fields leave the last field as it was.
  run_cases({
      {"bold and underline", {"文字=(1,1)強調下線[1]"}, {text(1, 0, 1, 1, 0).styled(1, 1, 0)}},
      {"size words: the latest in the table wins",
       {"文字=(1,1)縮小[1]", "文字=(1,2)横倍[2]", "文字=(1,3)４倍縮小[3]", "文字=(1,4)横倍標準[4]",
        "文字=(1,5)桁[5]"},
       {text(1, 0, 1, 1, 0).sized(1, 1), text(2, 0, 2, 2, 0).sized(2, 0),
        text(3, 0, 3, 3, 0).sized(2, 2), text(4, 0, 4, 4, 0).sized(2, 0),
        text(5, 0, 5, 5, 0).styled(0, 0, 1)}},
      {"leading and trailing texts",
       {"文字=(1,1)\"前\"標準\"後\"[1]", "文字=\"a\"\"b\"標準\"c\"\"d\"[2]",
        "文字=\"\"強調\"\"[3]"},
       {text(1, 0, 1, 1, 0).texts("前", "後"), text(2, 0, 2, 2, 0).texts("b", "c"),
        text(3, 0, 3, 3, 0).styled(1, 0, 0)}},
      {"attribute word inside a quoted text",
       {"文字=(1,1)\"X\"\"Y標準\"[3]"},
       {text(1, 0, 1, 3, 0).texts("X", "Y標準")}},
      // ヵ is 83 95, 準 is 8F 80: the bytes 95 57 8F 80 spell 標準.
      {"an attribute word is found byte by byte, across characters",
       {"文字=(1,1)\"ヵW準\"[2]"},
       {text(1, 0, 1, 2, 0).texts("", "ヵW準")}},
      {"the boundary is the word latest in table order, not the rightmost",
       {"文字=(1,1)\"P\"強調\"Q\"標準\"R\"[1]"},
       {text(1, 0, 1, 1, 0).styled(1, 0, 0).texts("P", "Q")}},
      {"a backslash does not protect a quote; an unclosed text is no text",
       {"文字=標準\"a\\\"b\"[1]", "文字=\"L\"標準\"abc[2]"},
       {text(1, 0, 1, 1, 0).texts("", "a\\"), text(2, 0, 2, 2, 0).texts("L", "")}},
      {"texts over 20 bytes are cut on whole characters",
       {"文字=(1,1)\"123456789012345678901234\"標準\"ABCDEFGHIJKLMNOPQRS表\"[1]",
        "文字=\"1234567890123456789表\"標準\"表表表表表表表表表表表\"[2]",
        "文字=\"123456789012345678表\"標準[3]"},
       {text(1, 0, 1, 1, 0).texts("12345678901234567890", "ABCDEFGHIJKLMNOPQRS"),
        text(2, 0, 2, 2, 0).texts("1234567890123456789", "表表表表表表表表表表"),
        text(3, 0, 3, 3, 0).texts("123456789012345678表", "")}},
      {"NON field leaves the last field alone",
       {"文字=(1,1)標準[NON]", "文字=標準", "文字=標準[0]", "文字=標準[non]"},
       {text(1, 0, 1, -1, 0), text(2, 0, 2, 1, 0), text(3, 0, 3, 2, 0), text(4, 0, 4, 3, 0)}},
      {"a given field moves the last field",
       {"文字=標準[7]", "文字=標準", "文字=標準[2]", "文字=標準"},
       {text(1, 0, 1, 7, 0), text(2, 0, 2, 8, 0), text(3, 0, 3, 2, 0), text(4, 0, 4, 3, 0)}},
      {"field groups: blanks, signs, the first group, no closing bracket",
       {"文字=標準[ 3]", "文字=標準[-2]", "文字=標準", "文字=標準\"[9]\"[1]", "文字=標準[5"},
       {text(1, 0, 1, 3, 0), text(2, 0, 2, -2, 0), text(3, 0, 3, 4, 0),
        text(4, 0, 4, 9, 0).texts("", "[9]"), text(5, 0, 5, 10, 0)}},
  });
}

TEST_F(LabelFormat, ABarcodeTakesASlotOnEachLineOfItsClampedHeight) {
  run_cases({
      {"barcode over three lines with text",
       {"JAN13=(2,5)2x3[4]"},
       bars(5, {0, 0, 0}, {3, 3, 4}, bar(kItemEan13, 1, 4, 1, 2, 3))},
      {"barcode without text line",
       {"NW7=(2,5)2x3\"-\"[4]"},
       bars(5, {0, 0, 0}, {1, 1, 2}, bar(kItemCodabar, 1, 4, 1, 2, 3).texts("", "-"))},
      {"barcode copies go into the next free slot",
       {"文字=(1,6)標準[1]", "文字=(9,6)標準[2]", "CODE39=(2,5)1x2[3]"},
       Slots{text(6, 0, 1, 1, 0), text(6, 1, 2, 2, 8)} +
           bars(5, {0, 2}, {3, 4}, bar(kItemCode39, 3, 3, 1, 1, 2))},
      {"magnification and height are limited to 1 to 8",
       {"JAN8=(1,1)12x0[1]", "JAN8=(1,3)0x9\"+\"[2]", "JAN8=(1,5)x[3]"},
       bars(1, {0}, {4}, bar(kItemEan8, 1, 1, 0, 8, 1)) +
           bars(3, {0, 0, 0, 0, 0, 0, 0, 0}, {3, 3, 3, 3, 3, 3, 3, 4},
                bar(kItemEan8, 2, 2, 0, 1, 8).texts("", "+")) +
           bars(5, {1}, {4}, bar(kItemEan8, 3, 3, 0, 1, 1))},
      {"the last x wins; the number starts after the last = or )",
       {"JAN13=(1,1)2x1)3x2[5]", "JAN13=(1,3)2x1 3x2[6]"},
       bars(1, {0, 0}, {3, 4}, bar(kItemEan13, 1, 5, 0, 3, 2)) +
           bars(3, {0, 0}, {3, 4}, bar(kItemEan13, 2, 6, 0, 2, 2))},
      {"texts around the x; an x in a text counts",
       {"JAN13=(1,1)\"L\"2x2\"T\"[3]", "JAN13=\"L\"(1,3)2x2\"T\"[4]", "CODE39=(1,5)3x2\"box\"[1]"},
       bars(1, {0, 0}, {3, 4}, bar(kItemEan13, 1, 3, 0, 1, 2).texts("L", "T")) +
           bars(3, {0, 0}, {3, 4}, bar(kItemEan13, 2, 4, 0, 2, 2).texts("L", "T")) +
           bars(5, {0}, {4}, bar(kItemCode39, 3, 1, 0, 3, 1).texts("", "box"))},
      {"barcode without x has no size, height or role",
       {"NW7=(1,1)[2]", "CODE39=(1,2)2X2[3]"},
       {at(1, 0, kItemCodabar, 1, 1, 0), at(2, 0, kItemCode39, 2, 2, 0)}},
      {"a second byte 78 is no x",
       {"JAN8=(1,1)2ベ3[2]"},  // ベ is 83 78
       {at(1, 0, kItemEan8, 1, 1, 0)}},
  });
}

// The words of the libzint symbologies: a slot on each line of the height; a text line only under
// Code 128, GS1-128 and ITF-14 (unless "-"), never under the 2-D and four-state symbols.
TEST_F(LabelFormat, TheLibzintItemWords) {
  run_cases({
      {"QR Code over three lines, no text line",
       {"QR=(3,2)4x3[5]"},
       bars(2, {0, 0, 0}, {1, 1, 2}, bar(kItemQr, 1, 5, 2, 4, 3))},
      {"Data Matrix with \"-\" is the same",
       {"DATAMATRIX=(1,1)2x2\"-\"[1]"},
       bars(1, {0, 0}, {1, 2}, bar(kItemDataMatrix, 1, 1, 0, 2, 2).texts("", "-"))},
      {"Code 128 with its text line",
       {"CODE128=(1,1)2x2[1]"},
       bars(1, {0, 0}, {3, 4}, bar(kItemCode128, 1, 1, 0, 2, 2))},
      {"GS1-128 without its text line",
       {"GS1-128=(1,1)2x1\"-\"[2]"},
       bars(1, {0}, {2}, bar(kItemGs1128, 1, 2, 0, 2, 1).texts("", "-"))},
      {"ITF-14 and the customer barcode",
       {"ITF=(1,1)3x1[2]", "カスタマ=(5,2)2x1[3]"},
       bars(1, {0}, {4}, bar(kItemItf14, 1, 2, 0, 3, 1)) +
           bars(2, {0}, {2}, bar(kItemCustomer, 2, 3, 4, 2, 1))},
      {"old and new words side by side; a word needs its =",
       {"CODE39=(1,1)1x1[1]", "QRX=(1,2)2x2[2]", "CODE128(1,3)2x1[3]", "JAN13=(9,1)1x1[4]"},
       bars(1, {0}, {4}, bar(kItemCode39, 1, 1, 0, 1, 1)) +
           bars(1, {1}, {4}, bar(kItemEan13, 4, 4, 8, 1, 1))},
  });
  EXPECT_STREQ(item_word(kItemQr), "QR=");
  EXPECT_EQ(std::string(item_word(kItemCustomer)), sj("カスタマ="));
  EXPECT_STREQ(item_word(kItemCode39), "CODE39=");
  // A type past the last symbol gives an empty word, not a null pointer.
  EXPECT_STREQ(item_word(kItemLastSymbol + 1), "");
}

TEST_F(LabelFormat, PositionsOutsideTheTableAreLeftOut) {
  // Source 6 and field 2 fit the last case below, where this barcode is the sixth format line.
  Slot code = bar(kItemEan8, 6, 2, 0, 1, 3);
  run_cases({
      {"rows below 1 and above 30",
       {"文字=(1,-1)標準", "文字=(1,31)標準", "文字=(1,999)標準", "文字=(1,-3)標準",
        "JAN13=(1,-1)2x3", "文字=(1,30)標準[9]"},
       // The barcode's last line, label line 1, is inside.
       {text(30, 0, 6, 9, 0), at(1, 0, kItemEan13, 5, 5, 0).sized(2, 3).with_role(4)}},
      {"a barcode from label line 0",
       {"文字=(1,-1)標準", "CODE39=2x2\"-\""},
       {at(1, 0, kItemCode39, 2, 2, 0).sized(2, 2).texts("", "-").with_role(2)}},
      {"rows running on past 30",
       {"文字=(1,30)標準[1]", "文字=標準[2]", "文字=(1,2)標準[3]"},
       {text(30, 0, 1, 1, 0), text(2, 0, 3, 3, 0)}},
      {"a sixth item on one line",
       {"文字=(1,1)標準[1]", "文字=(1,1)標準[2]", "文字=(1,1)標準[3]", "文字=(1,1)標準[4]",
        "文字=(1,1)標準[5]", "文字=(1,1)標準[6]", "文字=(1,2)標準[7]"},
       {text(1, 0, 1, 1, 0), text(1, 1, 2, 2, 0), text(1, 2, 3, 3, 0), text(1, 3, 4, 4, 0),
        text(1, 4, 5, 5, 0), text(2, 0, 7, 7, 0)}},
      {"a barcode running past line 30",
       {"JAN13=(1,29)2x4[1]"},
       bars(29, {0, 0}, {3, 3}, bar(kItemEan13, 1, 1, 0, 2, 4))},
      {"a barcode copy into a full line",
       {"文字=(1,2)標準[1]", "文字=(1,2)標準[1]", "文字=(1,2)標準[1]", "文字=(1,2)標準[1]",
        "文字=(1,2)標準[1]", "JAN8=(1,1)1x3[2]"},
       Slots{text(2, 0, 1, 1, 0), text(2, 1, 2, 1, 0), text(2, 2, 3, 1, 0), text(2, 3, 4, 1, 0),
             text(2, 4, 5, 1, 0)} +
           bars(1, {0}, {3}, code) + bars(3, {0}, {4}, code)},
  });
}

TEST_F(LabelFormat, FullLinesOfDelimitersStayInside) {
  const char* fills[] = {"(", "[", "\"", "\\", ")", ",", "x", "([\"\\", "\"(,)[]x\\", "=x"};
  const char* words[] = {"文字=", "JAN13=", "改行", "CODE39="};
  for (const char* word : words) {
    for (const char* fill : fills) {
      std::string line = sj(word);
      while (line.size() < 408) line += fill;
      // The loop adds whole fills and can run past 408, the longest line the store keeps, so the
      // line is cut to that length exactly.
      line.resize(408);
      SCOPED_TRACE(line.substr(0, 12));
      reset();
      std::vector<std::string> lines(10, line);
      // One line is longer than the store keeps, so the cut is exercised along with the compiler.
      lines.push_back(sj(word) + std::string(500, fill[0]));
      compile(lines);
      for (int r = 0; r < kLayoutLines; ++r) {
        // Such lines have no expected layout; what must hold is that counts stay within the slots
        // and texts within 20 bytes.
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
  // The number is kept in 16 bits: 70000 - 65536 = 4464, and 32768 turns into -32768. An X in
  // front, of either case, negates it, but it must come first with a digit right behind it, so "
  // X3", "X 3" and "X-3" give 0. Text after the number is ignored, as in "3X".
  const struct {
    const char* rest;
    int selector;
  } cases[] = {
      {"3", 3},           {"X3", -3}, {"x2", -2},       {"X2", -2},        {"", 0},
      {"0", 0},           {"-4", -4}, {"abc", 0},       {"70000", 4464},   {" 5", 5},
      {"X", 0},           {"X 3", 0}, {"x+3", 0},       {"X-3", 0},        {"X70000", -4464},
      {"3X", 3},          {"-X3", 0}, {"32767", 32767}, {"32768", -32768}, {"X32767", -32767},
      {"X32768", -32768}, {" X3", 0},
  };
  for (const auto& c : cases) {
    // A line is stored before each directive, so that there is something to clear.
    char line[] = "ABC";
    store_label_line(line);
    char rest[32];
    std::snprintf(rest, sizeof rest, "%s", c.rest);
    begin_label_format(rest);
    EXPECT_EQ(label_format_state.copies_selector, c.selector) << c.rest;
    EXPECT_EQ(label_format_state.label_line_count, 0);
    for (int i = 0; i < kLabelDefLines; ++i) {
      for (int j = 0; j < kLineSize; ++j)
        ASSERT_EQ(label_format_state.label_def[i][j], 0) << i << " " << j;
    }
  }
}

TEST_F(LabelFormat, StoredLinesAreTrimmedAndCutAt408) {
  char line[1024];
  // Blanks and tabs go at both ends, which leaves the bare format line in label_def[0].
  std::snprintf(line, sizeof line, "  %s  \t", sj("文字=標準[1]").c_str());
  EXPECT_EQ(store_label_line(line), 0);
  // The word has 5 bytes, so the line has 605 before it is cut to 408.
  std::string long_line = sj("文字=") + std::string(600, 'a');
  std::snprintf(line, sizeof line, "%s", long_line.c_str());
  EXPECT_EQ(store_label_line(line), 0);
  line[0] = 0;
  // An empty line is stored and counted too, which keeps the source line numbers in step with the
  // format as written.
  EXPECT_EQ(store_label_line(line), 0);
  EXPECT_EQ(label_format_state.label_line_count, 3);
  EXPECT_EQ(std::string(label_format_state.label_def[0]), sj("文字=標準[1]"));
  EXPECT_EQ(std::string(label_format_state.label_def[1]), long_line.substr(0, 408));
  EXPECT_EQ(std::string(label_format_state.label_def[2]), "");
}

TEST_F(LabelFormat, TwoFormatsOfAHundredLinesAreStoredInFull) {
  // The second round shows that the directive starts the store again: without that the count would
  // be 200.
  for (int round = 0; round < 2; ++round) {
    char rest[] = "";
    begin_label_format(rest);
    for (int i = 0; i < 100; ++i) {
      char line[64];
      // The first number is the column, which differs by round, so the column checked at the end
      // tells the items of the two rounds apart. The row runs from 1 to 30 and starts over.
      std::snprintf(line, sizeof line, "%s(%d,%d)%s", sj("文字=").c_str(), round + 1, i % 30 + 1,
                    sj("標準").c_str());
      ASSERT_EQ(store_label_line(line), 0);
    }
    EXPECT_EQ(label_format_state.label_line_count, 100);
    EXPECT_EQ(label_format_state.label_def[100][0], 0);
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
  // Had the compiler kept its memory, this line would land on row 6, column 4 with field 4. It
  // must land on row 1, column 0 with field 1.
  compile_u8({"文字=標準"});
  expect_layout({{.row = 1, .slot = 0, .type = 2, .source = 1, .field = 1, .column = 0}});
}

// Deriving from LabelFormat brings in compile_u8 and the reset, while these tests are listed under
// a name of their own.
class DefaultLayout : public LabelFormat {};

TEST_F(DefaultLayout, EveryListedLineShowsItsOwnField) {
  const struct {
    int lines;
    int filled;
  } cases[] = {{8, 8}, {1, 1}, {0, 0}, {-3, 0}, {30, 30}, {31, 30}, {200, 30}, {-32768, 0}};
  for (const auto& c : cases) {
    reset();
    // The number of lines is limited to the 30 of the layout: 31 and 200 fill 30, and zero or a
    // negative number fills none.
    page_format_state.page_format[kLabelLines] = static_cast<int16_t>(c.lines);
    EXPECT_EQ(prepare_definitions(), 0);
    for (int r = 0; r < kLayoutLines; ++r) {
      SCOPED_TRACE(std::to_string(c.lines) + " lines, line " + std::to_string(r + 1));
      LayoutItem expected{};
      if (r < c.filled) {
        expected.type = kItemText;
        expected.field = static_cast<int16_t>(r + 1);
      }
      // The default items are written without raising the count, so a count of 0 does not mean
      // that the line is empty.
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
  page_format_state.page_format[kLabelLines] = 4;
  prepare_definitions();
  EXPECT_EQ(l_def[0].item[0].type, kItemText);
  EXPECT_EQ(l_def[3].item[0].field, 4);
  EXPECT_EQ(l_def[4].item[0].source_line, 1);
  EXPECT_EQ(l_def[4].item[0].field, 2);

  reset();
  compile_u8({"文字=(3,4)標準[2]"});
  page_format_state.page_format[kLabelLines] = 4;
  prepare_definitions();
  EXPECT_EQ(l_def[0].item[0].type, kItemEmpty);
  EXPECT_EQ(l_def[3].item[0].field, 2);
}

TEST_F(DefaultLayout, PreparationTidiesTheNames) {
  std::snprintf(page_format_state.header_name, sizeof page_format_state.header_name, " HEAD.DEF ");
  std::snprintf(messages_state.print_port_name, sizeof messages_state.print_port_name, "  OUT.TXT");
  std::snprintf(messages_state.error_port_name, sizeof messages_state.error_port_name, "ERR.TXT\t");
  // Blanks and tabs around the header name and both port names are removed here, before the names
  // are used to open anything.
  prepare_definitions();
  EXPECT_STREQ(page_format_state.header_name, "HEAD.DEF");
  EXPECT_STREQ(messages_state.print_port_name, "OUT.TXT");
  EXPECT_STREQ(messages_state.error_port_name, "ERR.TXT");
}

}  // namespace

namespace {

// Lines made of delimiters, digits, letters and lead bytes (also at the very end).
TEST_F(LabelFormat, ArbitraryLinesStayInside) {
  const char alphabet[] = "([\",)]\\x=cNn0123456789 -\x81\x95\x83\x5c\x5b\x78\xe0\xfc";
  const std::string words[] = {sj("文字="), sj("JAN8="), sj("CODE39="), sj("改行")};
  // The fixed seed and the generator written out below give the same lines on each run and
  // platform, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after a few steps.
    // The result lies between 0 and 32767.
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines;
    for (int n = 0; n < 40; ++n) {
      std::string line = words[next() % 4];
      // Lengths go up to 419, so some lines pass the 408 bytes the store keeps and can be cut in
      // the middle of a character.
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
      // The same bytes, cut to the length of a stored line, also serve as input for the field
      // splitter and the printer code parser.
      std::string text = line.substr(0, 408);
      int commas = split_fields(text.c_str(), prn_data);
      ASSERT_GE(commas, 0);
      // The thirtieth comma ends the split, so the result can equal the number of fields but not
      // exceed it.
      ASSERT_LE(commas, kFieldCount);
      // The last byte of a field is kept for the ending zero, so text there would mean that the
      // field ran full without an end.
      for (int f = 0; f < kFieldCount; ++f) ASSERT_EQ(prn_data[f][kFieldSize - 1], 0);
      parse_printer_code(kCodeGraphics, text.c_str());
      // The number of code bytes must stay within the room of the entry, however long the text is.
      ASSERT_LE(printer_codes_state.p_code[kCodeGraphics].count, kCodeBytes);
      ASSERT_GE(printer_codes_state.p_code[kCodeGraphics].count, 0);
    }
  }
}

}  // namespace
