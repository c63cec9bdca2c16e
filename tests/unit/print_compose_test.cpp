// Label composition: digit grouping, the column of a text item, the texts and barcode lists that
// a record leaves in the page image, and the copy count.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/digit_grouping.h"
#include "engine/print/page/page_image.h"
#include "tests/unit/print_test_util.h"

namespace {

using print_test::PrintState;
using print_test::sjis;
using print_test::slot_with;

// Checks how a record becomes text in the page image. Digit grouping and the column of a text are
// called directly; the other tests put layout items, settings and field texts into shared print
// state, call compose_labels once per record and read the slot lines back. Settings and fields
// must be in place before that call. Each call moves across_count on by the copies made, and a row
// that fills up is printed and blanked before the next label is placed, so later calls in a test
// depend on earlier ones.
struct GroupCase {
  const char* in;
  const char* out;
};

TEST(GroupDigits, InsertsCommasIntoTheIntegerPart) {
  // Commas are set every three characters, counted back from the end of the integer part, which is
  // the first '.' or the end of the text. The characters need not be digits: "1234,5" counts as
  // six, so the comma goes before "4,5". A sign is never followed by a comma, as "-123" shows. A
  // lone first byte at the end counts as one character, which makes "1234\x81" five long and
  // splits it after "12".
  const GroupCase cases[] = {
      {"", ""},
      {"1", "1"},
      {"123", "123"},
      {"1000", "1,000"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"1234.5", "1,234.5"},
      {"1234567.891", "1,234,567.891"},
      {"1234.5678", "1,234.5678"},
      {".12345", ".12345"},
      {"-123", "-123"},
      {"-1234", "-1,234"},
      {"+1234567", "+1,234,567"},
      {"-", "-"},
      {"1.2.3456", "1.2.3456"},
      {"AB1234", "AB1,234"},
      {" 1234", " 1,234"},
      {"1234,5", "123,4,5"},
      // A '.' that is the second byte of a double-byte character does not end the integer part.
      {"1234\x81.56", "1,234,\x81.56"},
      {"12\x81", "12\x81"},
      {"1234\x81", "12,34\x81"},
  };
  for (const GroupCase& c : cases) {
    char text[64] = {};
    std::strcpy(text, c.in);
    // The text is grouped in place and the result is its new length in bytes, so "1234567" returns
    // 9.
    int length = group_digits(text, sizeof text);
    EXPECT_STREQ(text, c.out) << c.in;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.out))) << c.in;
  }
}

TEST(GroupDigits, CountsADoubleByteCharacterAsOne) {
  std::string in = sjis(u8"１２３４");
  char text[64] = {};
  // Eight bytes are copied for four characters, and the zeros already in the buffer end the
  // string. Counting bytes instead would put a comma inside a character.
  std::memcpy(text, in.data(), in.size());
  group_digits(text, sizeof text);
  EXPECT_EQ(std::string(text), sjis(u8"１") + "," + sjis(u8"２３４"));
}

TEST(GroupDigits, StaysWithinItsBuffer) {
  char text[16] = "1234567";
  text[8] = '#';
  // Grouped in full, the text would need 9 bytes and a terminator. With room for 8 it keeps 7 and
  // the terminator, so the tail is lost and index 8 is the first byte that must stay as it was.
  int length = group_digits(text, 8);
  EXPECT_STREQ(text, "1,234,5");
  EXPECT_EQ(length, 7);
  EXPECT_EQ(text[8], '#');  // untouched beyond the room given
}

class TextColumn : public PrintState {};

struct ColumnCase {
  const char* name;
  int column;  // -1 centred
  int size;
  int height;
  int len;
  // Counted from 0 within the row; each label starts one label width plus the gap to its right
  // after the one before.
  int label_index;
  int margin;
  const char* reduced_code;  // nullptr: 縮小始= left as installed (empty)
  bool graphics;             // グラフモード= kept
  bool wide_code;            // 拡大始= kept
  int expected;
};

TEST_F(TextColumn, CentresShiftsAndScales) {
  // The numbers follow from a label 33 wide and a step of 35. Centring takes half the free width,
  // less one when that half is positive: 4 characters leave 29, half is 14, the column 13. Wide
  // text counts double, so 20 characters leave -7, whose half is -3, and the second label starts
  // at 35 - 3 = 32. A wide code then halves the whole position, while a reduced code doubles it,
  // or makes it one and a half times as large for 16DOT98 with graphics: 11 becomes 16. A negative
  // result becomes 0.
  const ColumnCase cases[] = {
      {"centred standard", -1, kSizeStandard, 0, 4, 0, 0, nullptr, true, true, 13},
      {"centred odd width", -1, kSizeStandard, 0, 3, 0, 0, nullptr, true, true, 14},
      {"centred full width", -1, kSizeStandard, 0, 33, 0, 0, nullptr, true, true, 0},
      {"centred, free width 2", -1, kSizeStandard, 0, 31, 0, 0, nullptr, true, true, 0},
      {"centred, free width 4", -1, kSizeStandard, 0, 29, 0, 0, nullptr, true, true, 1},
      {"centred wide, no code", -1, kSizeWide, 0, 4, 0, 0, nullptr, true, false, 11},
      {"centred wide, halved", -1, kSizeWide, 0, 4, 0, 0, nullptr, true, true, 5},
      {"centred quad, no code", -1, kSizeWide, 2, 4, 0, 0, nullptr, true, false, 11},
      // Wider than the label: the negative half of the free width moves the text to the left
      // of its label; the first label of a row starts at position 0.
      {"centred wide, wider than label", -1, kSizeWide, 0, 20, 1, 0, nullptr, true, false, 32},
      {"centred wide, wider, halved", -1, kSizeWide, 0, 18, 1, 0, nullptr, true, true, 17},
      {"centred wide, one too wide", -1, kSizeWide, 0, 17, 1, 0, nullptr, true, false, 35},
      {"centred wide, wider, first label", -1, kSizeWide, 0, 20, 0, 0, nullptr, true, false, 0},
      {"centred wide, wider, in the margin", -1, kSizeWide, 0, 20, 0, 5, nullptr, true, false, 2},
      {"column, second label, margin", 5, kSizeStandard, 0, 4, 1, 2, nullptr, true, true, 42},
      {"column, third label", 0, kSizeStandard, 0, 4, 2, 0, nullptr, true, true, 70},
      {"reduced without code", 10, kSizeReduced, 1, 4, 0, 0, nullptr, true, true, 10},
      {"reduced with code", 10, kSizeReduced, 1, 4, 0, 0, "\x1bM", true, true, 20},
      {"reduced 16DOT98", 10, kSizeReduced, 1, 4, 0, 0, "16dot98", true, true, 15},
      {"reduced 16DOT98 odd", 11, kSizeReduced, 1, 4, 0, 0, "16DOT98", true, true, 16},
      {"reduced 16DOT98 without graphics", 10, kSizeReduced, 1, 4, 0, 0, "16DOT98", false, true,
       20},
      {"wide column halved", 11, kSizeWide, 0, 4, 0, 0, nullptr, true, true, 5},
      {"negative column", -5, kSizeStandard, 0, 4, 0, 0, nullptr, true, true, 0},
      {"negative column, second label", -5, kSizeStandard, 0, 4, 1, 0, nullptr, true, true, 30},
  };
  for (const ColumnCase& c : cases) {
    // Each row starts from the defaults again, or a margin or an emptied code of one row would
    // carry over into the next.
    install_defaults();
    page_key(kLeftMargin, c.margin);
    if (c.reduced_code != nullptr) code(kCodeReducedOn, c.reduced_code);
    if (!c.graphics) code(kCodeGraphics, "");
    if (!c.wide_code) code(kCodeWideOn, "");
    LayoutItem it{};
    it.type = kItemText;
    it.column = static_cast<int16_t>(c.column);
    it.size = static_cast<int16_t>(c.size);
    it.height = static_cast<int16_t>(c.height);
    EXPECT_EQ(text_column(it, c.len, c.label_index), c.expected) << c.name;
  }
}

TEST_F(TextColumn, UpperCasesTheReducedCodeInPlace) {
  code(kCodeReducedOn, "16dot98");
  LayoutItem it{};
  it.type = kItemText;
  it.column = 10;
  it.size = kSizeReduced;
  it.height = 1;
  // The returned column is of no interest here. Asking for it also changes the shared code table,
  // which is read back below.
  text_column(it, 4, 0);
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(printer_codes_state.p_code[kCodeReducedOn].bytes)),
      "16DOT98");
}

TEST_F(TextColumn, HugeSettingsLandPastTheSlotLine) {
  page_key(kLabelWidth, 32767);
  page_key(kLabelRight, 32767);
  page_key(kLeftMargin, 32767);
  code(kCodeReducedOn, "\x1bM");
  LayoutItem it{};
  it.type = kItemText;
  it.column = 32767;
  it.size = kSizeReduced;
  it.height = 1;
  // The step is 65534, so label 32767 with margin and column comes to 2147418112, just under the
  // 32-bit limit. Doubling it for the reduced code must still give a large column and not wrap
  // round to one inside the line.
  EXPECT_GT(text_column(it, 4, 32767), 408);
  page_key(kLabelRight, -32768);
  it.column = -32768;
  // The step is now -1: -32767 for the label, 32767 for the margin and -32768 for the column add
  // up to -32768, which is raised to 0.
  EXPECT_EQ(text_column(it, 4, 32767), 0);
}

class Compose : public PrintState {
 protected:
  void SetUp() override {
    // The base class sets up first, so that the setting made here is the one that holds.
    PrintState::SetUp();
    page_key(kAcross, 10);  // rows stay in the page image unless a test wants them printed
  }
};

TEST_F(Compose, WritesLeadingTextAndTrailingTextAtTheColumn) {
  // The arguments are label line, slot, item type, field number and column; the slot line read
  // back below has the same line and slot.
  LayoutItem& it = item(2, 1, kItemText, 1, 3);
  std::strcpy(it.leading, "<");
  std::strcpy(it.trailing, ">");
  field(1, "AB");
  compose_labels();
  EXPECT_EQ(slot_line(2, 1), slot_with(3, "<AB>"));
  EXPECT_EQ(slot_line(2, 0), std::string(kLineSize, ' '));
  EXPECT_EQ(across_count, 1);
}

TEST_F(Compose, PlacesEachLabelOfTheRowAtItsOwnColumn) {
  page_key(kLeftMargin, 2);
  item(0, 0, kItemText, 1, 5);
  field(1, "A");
  compose_labels();
  field(1, "B");
  compose_labels();
  // Margin 2 and column 5 give 7 for the first label, and one step of 35 more gives 42 for the
  // second.
  std::string expected = slot_with(7, "A");
  expected[42] = 'B';
  EXPECT_EQ(slot_line(0, 0), expected);
}

TEST_F(Compose, ALaterLabelOverwritesWhereItsTextsReachBack) {
  // With no gap the labels are 4 apart. The first writes "<<ABCD>>" to 0 to 7, its field cut to
  // the label width but its fixed texts kept whole; the second starts at 4 and replaces "CD>>".
  page_key(kLabelWidth, 4);
  page_key(kLabelRight, 0);
  LayoutItem& it = item(0, 0, kItemText, 1, 0);
  std::strcpy(it.leading, "<<");
  std::strcpy(it.trailing, ">>");
  field(1, "ABCDEF");
  compose_labels();
  field(1, "WXYZ");
  compose_labels();
  EXPECT_EQ(slot_line(0, 0), slot_with(0, "<<AB<<WXYZ>>"));
}

TEST_F(Compose, FixedTextsWithoutAFieldOrWithAnEmptyOne) {
  // Field number -1 stands for an item without a field, which prints its fixed text alone. An
  // empty field keeps its brackets in the same way, and an item with neither leaves the line
  // blank.
  LayoutItem& fixed = item(0, 0, kItemText, -1, 2);
  std::strcpy(fixed.leading, "TEL");
  LayoutItem& price = item(1, 0, kItemText, 1, 0);
  std::strcpy(price.leading, "[");
  std::strcpy(price.trailing, "]");
  item(2, 0, kItemText, 1, 0);
  field(1, "");
  compose_labels();
  EXPECT_EQ(slot_line(0, 0), slot_with(2, "TEL"));
  EXPECT_EQ(slot_line(1, 0), slot_with(0, "[]"));
  EXPECT_EQ(slot_line(2, 0), std::string(kLineSize, ' '));
}

TEST_F(Compose, CentresWithinTheLabel) {
  item(0, 0, kItemText, 1, -1);
  field(1, "ABCD");
  compose_labels();
  compose_labels();
  std::string expected = slot_with(13, "ABCD");
  // The second label is centred in its own width, at 35 + 13.
  expected.replace(48, 4, "ABCD");
  EXPECT_EQ(slot_line(0, 0), expected);
}

// One item on label line 1, one record: where its text lands in the slot line, cut how.
struct OneItemCase {
  // Also used as the name of the test instance, so it has to be unique and made of letters and
  // digits only.
  const char* name;
  int label_width;  // 0 keeps the default
  int type;
  int column;
  const char* leading;
  const char* trailing;
  std::string value;
  int at;
  std::string text;  // "" for a slot line left blank
};

// An item that has to be shortened may fill the slot line up to position 406. At column 400 that
// is 7 bytes: the brackets take two and the field keeps five. At 405 the brackets alone use up the
// room, so the whole item is left out, brackets included. A barcode value is cut before its comma
// is added.
std::vector<OneItemCase> one_item_cases() {
  return {
      {"CentresADoubleByteTextByItsBytes", 0, kItemText, -1, "", "", sjis(u8"あい"), 13,
       sjis(u8"あい")},
      {"CutsTheFieldToTheLabelWidth", 5, kItemText, 0, "", "", "ABCDEFGH", 0, "ABCDE"},
      {"CutsWithoutSplittingACharacter", 5, kItemText, 0, "", "", sjis(u8"あいう"), 0,
       sjis(u8"あい")},
      {"ShortensAnItemThatWouldPassTheEndOfTheSlotLine", 408, kItemText, 400, "[", "]",
       "ABCDEFGHIJ", 400, "[ABCDE]"},
      // Room for 3 bytes (404 to 406): one character fits, the second is dropped whole.
      {"ShortensByWholeCharacters", 408, kItemText, 404, "", "", sjis(u8"あいう"), 404,
       sjis(u8"あ")},
      {"SkipsAnItemWithNoRoomForOneCharacter", 408, kItemText, 405, "[", "]", "ABC", 0, ""},
      {"CutsABarcodeValueToTheLabelWidth", 5, kItemEan13, 0, "", "", "1234567890", 0, "12345,"},
  };
}

class ComposeOneItem : public Compose, public ::testing::WithParamInterface<OneItemCase> {};

TEST_P(ComposeOneItem, PlacesAndCutsTheText) {
  const OneItemCase& c = GetParam();
  if (c.label_width != 0) page_key(kLabelWidth, c.label_width);
  LayoutItem& it = item(0, 0, c.type, 1, c.column);
  std::strcpy(it.leading, c.leading);
  std::strcpy(it.trailing, c.trailing);
  field(1, c.value);
  compose_labels();
  // The whole slot line is compared, so a stray byte anywhere else in it fails too.
  EXPECT_EQ(slot_line(0, 0), slot_with(c.at, c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposeOneItem, ::testing::ValuesIn(one_item_cases()),
                         [](const ::testing::TestParamInfo<OneItemCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Compose, NeverWritesOutsideTheSlotLine) {
  page_key(kLabelWidth, 1000);
  page_key(kLabelRight, 1000);
  item(0, 0, kItemText, 1, 0);
  // Column -300 becomes 0 for the first label. The second label starts 2000 further on, so both of
  // its items lie past the line and are skipped.
  item(0, 1, kItemText, 1, -300);
  field(1, std::string(408, 'X'));
  compose_labels();  // label 0: the whole field fits 0 to 407
  compose_labels();  // label 1: its column lies far beyond the slot line
  // The blank at the end is position 408, the last byte of the slot line, which no text may reach.
  EXPECT_EQ(slot_line(0, 0), std::string(408, 'X') + " ");
  EXPECT_EQ(slot_line(0, 1), std::string(408, 'X') + " ");
  EXPECT_EQ(slot_line(0, 2), std::string(kLineSize, ' '));
}

TEST_F(Compose, GroupsDigitsAndFramesCodabarAndCode39) {
  // The minus sign stays free of a comma after grouping. Field 3 is not set in this test, so the
  // items that use it show what an empty value gives.
  item(0, 0, kItemText, 1, 0).grouping = 1;
  item(1, 0, kItemCodabar, 2, 0);
  item(2, 0, kItemCode39, 2, 0);
  item(3, 0, kItemCodabar, 3, 0);
  field(1, "-1234567");
  field(2, "123");
  compose_labels();
  EXPECT_EQ(slot_line(0, 0), slot_with(0, "-1,234,567"));
  EXPECT_EQ(slot_line(1, 0), slot_with(0, "a123a,"));
  EXPECT_EQ(slot_line(2, 0), slot_with(0, "*123*,"));
  EXPECT_EQ(slot_line(3, 0), slot_with(0, "aa,"));  // empty field: start and stop alone
  // Added after the first record, so its list holds the one entry of the second call.
  item(4, 0, kItemCode39, 3, 0);
  compose_labels();
  EXPECT_EQ(slot_line(4, 0), slot_with(0, "**,"));
}

TEST_F(Compose, CollectsTheRowsBarcodeValuesAsAList) {
  LayoutItem& it = item(4, 2, kItemEan13, 1, 0);
  // The fixed texts are set to show that a barcode list leaves them out; it holds just the values,
  // each ended by a comma.
  std::strcpy(it.leading, "L");
  std::strcpy(it.trailing, "T");
  for (const char* value : {"4901234567894", "49012345", "4512345678901"}) {
    field(1, value);
    compose_labels();
  }
  EXPECT_EQ(slot_line(4, 2), slot_with(0, "4901234567894,49012345,4512345678901,"));
}

TEST_F(Compose, AnEmptyBarcodeValueKeepsItsPlace) {
  item(0, 0, kItemEan8, 1, 0);
  // The place in the list tells which label a value belongs to. Dropping an empty value would move
  // 1234567 from the second label to the first.
  for (const char* value : {"", "1234567", "", "7654321"}) {
    field(1, value);
    compose_labels();
  }
  EXPECT_EQ(slot_line(0, 0), slot_with(0, ",1234567,,7654321,"));
}

TEST_F(Compose, ABarcodeListThatWouldOverflowKeepsPlacesWithCommasAlone) {
  page_key(kLabelWidth, 200);
  item(0, 0, kItemCode39, 1, 0);
  field(1, std::string(198, '7'));  // 200 bytes with its start and stop characters
  for (int i = 0; i < 4; ++i) compose_labels();
  // An entry is 201 bytes with its comma. Two make 402, a third would pass 408, so the third and
  // fourth labels add a comma each and the list ends at 404 bytes.
  std::string value = "*" + std::string(198, '7') + "*,";
  std::string expected = slot_with(0, value + value + ",,");
  EXPECT_EQ(slot_line(0, 0), expected);
  EXPECT_EQ(slot_line(0, 1), std::string(kLineSize, ' '));
}

struct CopyCase {
  const char* name;
  // 0 makes one copy, a negative number that many copies, and a positive number names the field
  // that holds the count.
  int selector;
  const char* copy_field;
  int start_across;
  int across_after;
  int down_after;
};

TEST_F(Compose, CopyCountFromTheSelector) {
  // A count from a field skips blanks and a plus sign and stops at the first other character, so "
  // +2x" is 2. A count that is missing, zero or negative makes no copy, and across_count stays at
  // 1. In the last row two copies fill places 3 and 4 of the row, and the third starts the next
  // one.
  const CopyCase cases[] = {
      {"one copy", 0, "", 0, 1, 0},
      {"fixed three", -3, "", 0, 3, 0},
      {"from field", 2, "2", 0, 2, 0},
      {"field with blanks and sign", 2, "  +2x", 0, 2, 0},
      {"field without digits", 2, "abc", 1, 1, 0},
      {"field zero", 2, "0", 1, 1, 0},
      {"field negative", 2, "-4", 1, 1, 0},
      {"field beyond the record", 31, "", 1, 1, 0},
      {"row filled and carried over", -3, "", 2, 1, 1},
  };
  for (const CopyCase& c : cases) {
    // The size is taken from the buffer member because prn_line is a pointer, whose own size would
    // blank only a few bytes.
    std::memset(prn_line, ' ', sizeof buffers_->image);
    page_key(kAcross, 4);
    copies(c.selector);
    compose_state.across_count = static_cast<int16_t>(c.start_across);
    compose_state.down_count = 0;
    field(2, c.copy_field);
    item(0, 0, kItemText, 1, 0);
    field(1, "Q");
    compose_labels();
    EXPECT_EQ(across_count, c.across_after) << c.name;
    EXPECT_EQ(down_count, c.down_after) << c.name;
  }
}

TEST_F(Compose, ACopyAfterAFullRowStartsTheNextRow) {
  page_key(kAcross, 4);
  copies(-3);
  compose_state.across_count = 2;
  item(0, 0, kItemText, 1, 0);
  field(1, "Q");
  compose_labels();
  // The first two copies went out with the full row, which was blanked afterwards, so a single Q
  // is left.
  EXPECT_EQ(slot_line(0, 0), slot_with(0, "Q"));  // the third copy, first of the new row
}

// Printing a full row splits its barcode values into prn_data; the copies of the record that
// follow still show the record's own fields.
TEST_F(Compose, CopiesAfterAPrintedRowKeepTheRecordsFields) {
  page_key(kAcross, 2);
  // Three copies in rows of two: the row is printed between the second copy and the third, and the
  // third must still find both fields unchanged.
  copies(-3);
  item(0, 0, kItemText, 1, 0);
  item(1, 0, kItemEan13, 2, 0).role = kRoleLastOverText;
  field(1, "Q");
  field(2, "4901234567894");
  open_port();
  compose_labels();
  EXPECT_EQ(across_count, 1);
  EXPECT_EQ(slot_line(0, 0), slot_with(0, "Q"));
  EXPECT_EQ(slot_line(1, 0), slot_with(0, "4901234567894,"));
}

// The page image is blanked when the print port opens, whatever its memory held; slot lines that
// a later layout uses are blank too.
TEST_F(Compose, AJobSeesABlankImageWhateverItsMemoryHeld) {
  std::memset(prn_line, 'x', sizeof buffers_->image);
  // One label fills a row, so each compose_labels call prints at once and the layout can change
  // between the two records.
  page_key(kAcross, 1);
  open_port();
  blank_page_image();
  item(3, 0, kItemText, 1, 3);
  field(1, "AB");
  compose_labels();
  l_def[3].item[0] = LayoutItem{};
  item(4, 0, kItemText, 1, 0);
  field(1, "CD");
  compose_labels();
  std::string out = printed();
  EXPECT_NE(out.find("   AB\r"), std::string::npos);
  EXPECT_NE(out.find("CD\r"), std::string::npos);
  // A single x would mean that a byte of the old memory had reached the printer.
  EXPECT_EQ(out.find('x'), std::string::npos);
}

// Extreme settings and long texts: every write stays inside its own slot line, before position
// 408, and printing the rows stays inside the page image. The page image and the field texts are
// separate allocations here, so that a sanitizer sees any write past them.
TEST_F(Compose, ExtremeSettingsStayInsideTheSlotLines) {
  using Image = char[kLayoutSlots][kLineSize];
  std::unique_ptr<Image[]> image(new Image[kLayoutLines]);
  std::unique_ptr<Image[]> chr(new Image[kLayoutLines]);
  // The composing code writes through these pointers, so pointing them at the new blocks is enough
  // to redirect it.
  compose_state.prn_line = image.get();
  compose_state.prn_chr = chr.get();
  std::memset(chr.get(), 0, sizeof(Image) * kLayoutLines);
  const int types[] = {kItemText, kItemText, kItemEan13, kItemCodabar, kItemCode39};
  for (int slot = 0; slot < kLayoutSlots; ++slot) {
    for (int line : {0, 7, 29}) {
      // Slot 0 is centred; the others start at 200, 0, -200 and -400, so that columns before the
      // label are covered as well.
      LayoutItem& it = item(line, slot, types[slot], slot + 1, slot == 0 ? -1 : 400 - 200 * slot);
      it.size = static_cast<int16_t>(slot % 3);
      it.height = it.size == kSizeWide ? 2 : it.size;
      it.grouping = 1;
      it.bold = 1;
      it.underline = 1;
      std::memset(it.leading, 'L', 20);
      std::memset(it.trailing, 'T', 20);
    }
  }
  // Grows by two bytes at a time and so ends at 408, a full line of double-byte characters.
  std::string wide;
  while (wide.size() < 407) wide += sjis(u8"あ");
  field(1, wide);
  field(2, std::string(408, '9'));
  field(3, "-" + std::string(407, '1'));
  field(4, std::string(408, 'a'));
  field(5, "");
  open_port();
  for (int width : {-5, 0, 33, 408, 409, 32767}) {
    for (int right : {-100, 0, 32767}) {
      for (int margin : {-32768, 0, 500}) {
        for (int across : {-1, 0, 1, 4}) {
          page_key(kLabelWidth, width);
          page_key(kLabelRight, right);
          page_key(kLeftMargin, margin);
          page_key(kAcross, across);
          // Gives -11, -1, 9 and 39 label lines: below zero, within the layout and beyond its last
          // line.
          page_key(kLabelLines, across * 10 - 1);
          // Rows of the combination before must not show up in the check below, so image and label
          // count start afresh.
          std::memset(image.get(), ' ', sizeof(Image) * kLayoutLines);
          compose_state.across_count = 0;
          for (int record = 0; record < 3; ++record) {
            compose_labels();
            for (int line = 0; line < kLayoutLines; ++line) {
              for (int slot = 0; slot < kLayoutSlots; ++slot) {
                // Index 408 is the byte just after the last one a text may use, so a write one too
                // far in any slot line shows here.
                ASSERT_EQ(prn_line[line][slot][kLineSize - 1], ' ')
                    << width << " " << right << " " << margin << " " << across;
              }
            }
          }
          // The row is printed even when it is only partly filled, so that printing runs under
          // each combination of settings.
          print_label_row();
        }
      }
    }
  }
  messages_state.print_port.close();
  // Both pointers go back to the fixture's buffers before the local blocks are freed at the end of
  // the test; otherwise the shared state would point at freed memory.
  compose_state.prn_line = buffers_->image;
  compose_state.prn_chr = buffers_->chr;
}

}  // namespace
