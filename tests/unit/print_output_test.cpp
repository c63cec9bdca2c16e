// Page output: code parameters of every kind, the attributes of a text slot line, and the paper
// handling of a row (head feed, label lines, gap, form feed). Bytes are as the printer file gets
// them: every 10 arrives as 13 10.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/print/output/band_bytes.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "tests/unit/print_test_util.h"

namespace {

using print_test::PrintState;
using print_test::sjis;

class CodeParameter : public PrintState {};

struct ParameterCase {
  const char* name;
  int entry;
  int kind;
  int digits;
  int value;
  std::string expected;
};

TEST_F(CodeParameter, DecimalPaddedOrCutToItsDigitsTwoBytesLowFirstOneByteLow) {
  const ParameterCase cases[] = {
      {"decimal, padded", kCodeLinePitch, 1, 2, 5, "05"},
      {"decimal, exact", kCodeLinePitch, 1, 2, 20, "20"},
      {"decimal, last digits kept", kCodeLinePitch, 1, 2, 123, "23"},
      {"decimal, negative padded", kCodeLinePitch, 1, 3, -5, "-05"},
      {"decimal, negative cut", kCodeLinePitch, 1, 2, -1234, "34"},
      {"decimal, no digits", kCodeLinePitch, 1, 0, 7, ""},
      {"decimal, negative digit count", kCodeLinePitch, 1, -3, 7, ""},
      {"decimal, digit count limited to 20", kCodeLinePitch, 1, 25, 42, "00000000000000000042"},
      {"two bytes", kCodeLinePitch, 2, 2, 300, std::string("\x2c\x01", 2)},
      {"two bytes, negative", kCodeLinePitch, 2, 2, -2, "\xfe\xff"},
      {"two bytes, zero", kCodeLinePitch, 2, 2, 0, std::string(2, '\0')},
      {"one byte", kCodeLinePitch, 3, 1, 300, "\x2c"},
      {"one byte, line feed byte", kCodeLinePitch, 3, 1, 10, "\r\n"},
      {"kind 0", kCodeLinePitch, 0, 2, 20, ""},
      {"unknown kind", kCodeLinePitch, 4, 2, 20, ""},
      {"character spacing", kCodeCharSpacing, 1, 3, 7, "007"},
      {"graphics columns", kCodeGraphics, 1, 4, 208, "0208"},
      {"entry without a value", kCodeBoldOn, 1, 2, 20, ""},
  };
  for (const ParameterCase& c : cases) {
    open_port();
    install_defaults();
    code(c.entry, "", c.kind, c.digits);
    page_format_state.page_format[kLinePitch] = 20;
    page_format_state.page_format[kCharSpacing] = 20;
    graphics_state.columns = 20;
    if (c.entry == kCodeLinePitch)
      page_format_state.page_format[kLinePitch] = static_cast<int16_t>(c.value);
    if (c.entry == kCodeCharSpacing)
      page_format_state.page_format[kCharSpacing] = static_cast<int16_t>(c.value);
    if (c.entry == kCodeGraphics) graphics_state.columns = static_cast<int16_t>(c.value);
    if (c.entry == kCodeBoldOn)
      page_format_state.page_format[kLinePitch] = static_cast<int16_t>(c.value);
    send_code_parameter(c.entry);
    EXPECT_EQ(printed(), c.expected) << c.name;
  }
}

TEST_F(CodeParameter, GraphicFeedIsWrittenInTheFormOfTheLinePitchEntry) {
  open_port();
  code(kCodeLinePitch, "\x1bT", 1, 3);
  code(kCodeGraphicFeed, "\x1bT", 3, 1);
  graphics_state.line_feed = 12;
  send_code_parameter(kCodeGraphicFeed);
  EXPECT_EQ(printed(), "012");
}

TEST_F(CodeParameter, ACodeSendsItsBytesThenItsParameter) {
  open_port();
  page_format_state.page_format[kLinePitch] = 20;
  send_printer_code(kCodeLinePitch);
  code(kCodeBoldOn, std::string("\x1b\0\x05", 3));
  send_printer_code(kCodeBoldOn);
  code(kCodeCharSpacing, "");
  send_printer_code(kCodeCharSpacing);
  code(kCodeStart, "\n\x0c");
  send_printer_code(kCodeStart);
  EXPECT_EQ(printed(), std::string("\x1bT20\x1b\0\x05\r\n\x0c", 10));
}

// Each send shows the code and parameter as they are at that moment, whatever was sent before.
TEST_F(CodeParameter, EverySendFollowsTheCodeAndValueOfThatMoment) {
  open_port();
  code(kCodeLinePitch, "\x1bT", 1, 2);
  page_format_state.page_format[kLinePitch] = 20;
  send_printer_code(kCodeLinePitch);  // ESC T 20
  send_printer_code(kCodeLinePitch);  // the same again
  page_format_state.page_format[kLinePitch] = 16;
  send_printer_code(kCodeLinePitch);  // a new value
  code(kCodeLinePitch, "\x1bU", 1, 2);
  send_printer_code(kCodeLinePitch);  // new code bytes, same value
  code(kCodeLinePitch, "\x1bU", 1, 3);
  send_printer_code(kCodeLinePitch);  // a new digit count
  code(kCodeLinePitch, "\x1bU", 3, 3);
  send_printer_code(kCodeLinePitch);  // a new kind: one byte
  // Entry 15 takes its form from entry 1: a change of entry 1 changes what 15 sends.
  code(kCodeGraphicFeed, "\x1bG", 1, 2);
  code(kCodeLinePitch, "\x1bT", 1, 2);
  graphics_state.line_feed = 8;
  send_printer_code(kCodeGraphicFeed);
  code(kCodeLinePitch, "\x1bT", 1, 4);
  send_printer_code(kCodeGraphicFeed);
  graphics_state.columns = 10;
  code(kCodeGraphics, "\x1bI", 3, 1);
  send_printer_code(kCodeGraphics);  // the value 10 as one byte: a line end
  EXPECT_EQ(printed(),
            "\x1bT20\x1bT20\x1bT16\x1bU16\x1bU016\x1bU\x10"
            "\x1bG08\x1bG0008\x1bI\r\n");
}

class TextLine : public PrintState {
 protected:
  // Prints slot line 0 of label line 0, holding `text`, with the item's attributes.
  std::string print(const std::string& text, int size, int height, bool bold, bool underline) {
    LayoutItem& it = item(0, 0, kItemText, 1, 0);
    it.size = static_cast<int16_t>(size);
    it.height = static_cast<int16_t>(height);
    it.bold = bold ? 1 : 0;
    it.underline = underline ? 1 : 0;
    std::memset(prn_line[0][0], 0, kLineSize);
    std::memcpy(prn_line[0][0], text.data(), text.size());
    open_port();
    print_text_line(0, 0);
    return printed();
  }
};

struct AttributeCase {
  const char* name;
  std::string text;
  int size;
  int height;
  bool bold;
  bool underline;
  std::string expected;
};

TEST_F(TextLine, EachSizeAndStyleBetweenItsDefaultOnAndOffCodes) {
  const AttributeCase cases[] = {
      {"standard", "  AB CD", kSizeStandard, 0, false, false, "  AB CD\r"},
      {"bold", "AB", kSizeStandard, 0, true, false, "\x1b!AB\x1b\"\r"},
      {"underline word by word", "AB  CD", kSizeStandard, 0, false, true,
       "\x1bX"
       "AB\x1bY  \x1bX"
       "CD\x1bY\r"},
      {"underline after leading blanks", "  AB", kSizeStandard, 0, false, true,
       "  \x1bX"
       "AB\x1bY\r"},
      {"underline of double-byte words", sjis(u8"あ い"), kSizeStandard, 0, false, true,
       "\x1bX" + sjis(u8"あ") + "\x1bY \x1bX" + sjis(u8"い") + "\x1bY\r"},
      {"wide", "AB", kSizeWide, 0, false, false,
       "\x0e"
       "AB\x0f\r"},
      {"quad without codes", "AB", kSizeWide, 2, false, false, "AB\r"},
      {"reduced without a code goes out twice", "AB", kSizeReduced, 1, false, false, "AB:\rAB\r"},
      {"wide, bold and underlined", "A B", kSizeWide, 0, true, true,
       "\x0e\x1b!\x1bX"
       "A\x1bY \x1bX"
       "B\x0f\x1b\"\x1bY\r"},
      {"reduced, bold, without a code", "AB", kSizeReduced, 1, true, false, "AB:\r\x1b!AB\x1b\"\r"},
  };
  for (const AttributeCase& c : cases) {
    install_defaults();
    EXPECT_EQ(print(c.text, c.size, c.height, c.bold, c.underline), c.expected) << c.name;
  }
}

TEST_F(TextLine, SizeCodesAndSpacingParameterAsTheDefinitionGivesThem) {
  code(kCodeQuadOn, "\x1cp");
  code(kCodeQuadOff, "\x1cq");
  code(kCodeCharSpacing, "\x1b ", 1, 2);
  page_format_state.page_format[kCharSpacing] = 3;
  EXPECT_EQ(print("AB", kSizeWide, 2, false, false), "\x1b 03\x1cpAB\x1cq\r");
  code(kCodeReducedOn, "\x1bM");
  code(kCodeReducedOff, "\x1bP");
  EXPECT_EQ(print("AB", kSizeReduced, 1, false, true),
            "\x1b 03\x1bM\x1bX"
            "AB\x1bP\x1bY\r");
}

TEST_F(TextLine, ReducedTextInTheGraphicsForm) {
  code(kCodeReducedOn, "16dot98");
  code(kCodeReducedOff, "\x1bP");
  code(kCodeCharSpacing, "\x1b ");
  EXPECT_EQ(print("  AB", kSizeReduced, 1, true, true), "\x1b small:  AB:\r");
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(printer_codes_state.p_code[kCodeReducedOn].bytes)),
      "16DOT98");
}

TEST_F(TextLine, Reduced16Dot98WithoutGraphicsIsSentAsACode) {
  code(kCodeReducedOn, "16DOT98");
  code(kCodeGraphics, "");
  EXPECT_EQ(print("AB", kSizeReduced, 1, false, false), "16DOT98AB\r");
}

TEST_F(TextLine, WritesAtMost408Bytes) {
  std::memset(prn_line[0][0], 'Z', kLineSize);
  item(0, 0, kItemText, 1, 0);
  open_port();
  print_text_line(0, 0);
  EXPECT_EQ(printed(), std::string(408, 'Z') + "\r");
}

// Rows printed with no graphics code, so that no barcode band is involved: every label line that
// prints ends with the line pitch code and a line feed.
class Row : public PrintState {
 protected:
  void SetUp() override {
    PrintState::SetUp();
    code(kCodeGraphics, "");
    page_format_state.page_format[kLabelLines] = 2;
    page_format_state.page_format[kLabelBelow] = 1;
    page_format_state.page_format[kHeadFeed] = 0;
  }
  static std::string line_end() { return "\x1bT20\r\n"; }
};

TEST_F(Row, PrintsTrimmedTextSlotLinesAndFeedsEachLabelLine) {
  item(0, 0, kItemText, 1, 0);
  item(0, 1, kItemText, 1, 0);
  prn_line[0][0][3] = 'A';
  prn_line[0][1][40] = 'B';
  prn_line[0][1][41] = '\t';  // a blank after the last character is trimmed
  compose_state.across_count = 3;
  open_port();
  print_label_row();
  EXPECT_EQ(printed(), "   A\r" + std::string(40, ' ') + "B\r" + line_end() + line_end() + "\r\n");
  EXPECT_EQ(across_count, 0);
  EXPECT_EQ(down_count, 1);
  EXPECT_EQ(std::string(prn_line[0][1], kLineSize), std::string(kLineSize, ' '));
  EXPECT_EQ(std::string(prn_line[29][4], kLineSize), std::string(kLineSize, ' '));
}

TEST_F(Row, SkipsEmptySlotLinesNewlinesAndLinesWithoutAFirstItem) {
  item(0, 0, kItemText, 1, 0);     // blank slot line: nothing printed
  item(1, 0, kItemNewline, 0, 0);  // 改行 first: an empty line even with text behind it
  item(1, 1, kItemText, 1, 0);
  prn_line[1][1][0] = 'N';
  item(2, 1, kItemText, 1, 0);  // slot 0 empty: the label line has no first item
  l_def[2].count = 0;
  prn_line[2][1][0] = 'E';
  item(3, 0, kItemText, 1, 0);  // first item exists although the count says none
  l_def[3].count = 0;
  prn_line[3][0][0] = 'C';
  page_format_state.page_format[kLabelLines] = 4;
  page_format_state.page_format[kLabelBelow] = 0;
  open_port();
  print_label_row();
  EXPECT_EQ(printed(), line_end() + line_end() + line_end() + "C\r" + line_end());
}

TEST_F(Row, OnlyTextItemsPrintTheirSlotLine) {
  item(0, 0, kItemText, 1, 0);
  item(0, 1, kItemEan13, 1, 0);
  prn_line[0][1][0] = '4';
  prn_line[0][1][1] = ',';
  page_format_state.page_format[kLabelLines] = 1;
  page_format_state.page_format[kLabelBelow] = 0;
  open_port();
  print_label_row();
  EXPECT_EQ(printed(), line_end());
}

struct PageCase {
  const char* name;
  int label_lines;
  int head_feed;
  int rows_per_page;
  int page_feed;
  int below;
  int down_before;
  std::string expected;
  int down_after;
};

TEST_F(Row, HeadFeedGapAndFormFeed) {
  const std::string l = "\x1bT20\r\n";
  const PageCase cases[] = {
      {"first row of a page", 1, 2, 3, 1, 1, 0, "\r\n\r\n" + l + "\r\n", 1},
      {"middle row", 1, 2, 3, 1, 1, 1, l + "\r\n", 2},
      {"last row, form feed", 1, 2, 3, 1, 1, 2, l + "\x0c", 0},
      {"last row, no form feed", 1, 2, 3, 0, 2, 2, l + "\r\n\r\n", 0},
      {"one row per page", 1, 1, 1, 1, 3, 0, "\r\n" + l + "\x0c", 0},
      {"no page end", 1, 1, 0, 1, 1, 5, l + "\r\n", 6},
      {"negative rows per page", 1, 1, -2, 1, 1, 0, "\r\n" + l + "\r\n", 1},
      {"past a lowered page length", 1, 0, 2, 1, 0, 4, l + "\x0c", 0},
      {"negative gap", 1, 0, 6, 1, -3, 1, l, 2},
      {"three label lines", 3, 0, 6, 1, 0, 1, l + l + l, 2},
      {"label lines 0: all 30", 0, 0, 6, 1, 0, 1,
       [&] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += l;
         return s;
       }(),
       2},
      {"label lines above 30: all 30", 31, 0, 6, 1, 0, 1,
       [&] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += l;
         return s;
       }(),
       2},
      {"label lines below 0: all 30", -1, 0, 6, 1, 0, 1,
       [&] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += l;
         return s;
       }(),
       2},
  };
  for (const PageCase& c : cases) {
    page_format_state.page_format[kLabelLines] = static_cast<int16_t>(c.label_lines);
    page_format_state.page_format[kHeadFeed] = static_cast<int16_t>(c.head_feed);
    page_format_state.page_format[kDown] = static_cast<int16_t>(c.rows_per_page);
    page_format_state.page_format[kPageFeed] = static_cast<int16_t>(c.page_feed);
    page_format_state.page_format[kLabelBelow] = static_cast<int16_t>(c.below);
    compose_state.down_count = static_cast<int16_t>(c.down_before);
    open_port();
    print_label_row();
    EXPECT_EQ(printed(), c.expected) << c.name;
    EXPECT_EQ(down_count, c.down_after) << c.name;
  }
}

TEST_F(Row, ThePageCountStopsAtItsLimitWhenNoPageEnds) {
  page_format_state.page_format[kDown] = 0;
  page_format_state.page_format[kLabelLines] = 1;
  page_format_state.page_format[kLabelBelow] = 0;
  compose_state.down_count = INT16_MAX;
  open_port();
  print_label_row();
  EXPECT_EQ(printed(), "\x1bT20\r\n");  // no head feed: the count did not wrap to 0
  EXPECT_EQ(down_count, INT16_MAX);
}

}  // namespace

namespace {

// A row printed to NUL makes no bytes, but the feeds of its bands stay for the rows after it.
class NulRow : public print_test::PrintState {};

TEST_F(NulRow, LeavesTheFeedOfItsLastBandForLaterRows) {
  page_key(kLabelLines, 1);
  page_key(kLabelBelow, 0);
  page_key(kHeadFeed, 0);
  // A JAN13= on one label line without its text: the last band feeds 20 - 12 = 8 dots.
  item(0, 0, kItemEan13, 1, 0).role = kRoleLastBars;
  std::memcpy(prn_line[0][0], "4901234567894,", 14);
  ASSERT_TRUE(messages_state.print_port.open("NUL"));
  print_label_row();
  EXPECT_EQ(graphics_state.line_feed, 8);
  messages_state.print_port.close();

  // A text line after it sends that feed with both of its bands.
  l_def[0].item[0] = LayoutItem{};
  item(0, 0, kItemText, 1, 0);
  prn_line[0][0][0] = 'T';
  open_port();
  print_label_row();
  EXPECT_EQ(printed(), "T\r\x1bT08\x1bT08\x1bT20\x1bT20\r\n");
}

// The graphics feed code is a copy of the line pitch code made at each band of a barcode: a
// table cleared by a /PRINTER_CODE section has none until a barcode is printed again, and a
// table refilled with the defaults has the default again.
TEST_F(NulRow, TheGraphicsFeedCodeIsTheLinePitchCodeOfTheLastBarcodeBand) {
  page_key(kLabelLines, 1);
  page_key(kLabelBelow, 0);
  page_key(kHeadFeed, 0);
  auto text_row = [&] {
    l_def[0].item[0] = LayoutItem{};
    item(0, 0, kItemText, 1, 0);
    prn_line[0][0][0] = 'T';
    open_port();
    print_label_row();
    return printed();
  };
  clear_printer_codes();
  code(kCodeGraphics, "\x1bI", 1, 4);
  code(kCodeLinePitch, "\x1bU", 1, 2);
  EXPECT_EQ(text_row(), "T\r\x1bU20\x1bU20\r\n");

  l_def[0].item[0] = LayoutItem{};
  item(0, 0, kItemEan13, 1, 0).role = kRoleLastBars;
  std::memcpy(prn_line[0][0], "4901234567894,", 14);
  ASSERT_TRUE(messages_state.print_port.open("NUL"));
  print_label_row();
  messages_state.print_port.close();
  EXPECT_EQ(text_row(), "T\r\x1bU08\x1bU08\x1bU20\x1bU20\r\n");

  clear_printer_codes();
  code(kCodeGraphics, "\x1bI", 1, 4);
  code(kCodeLinePitch, "\x1bU", 1, 2);
  EXPECT_EQ(text_row(), "T\r\x1bU20\x1bU20\r\n");

  install_printer_code_defaults();
  EXPECT_EQ(text_row(), "T\r\x1bT08\x1bT08\x1bT20\x1bT20\r\n");
}

// The text line under a barcode feeds its 16 dots even when the slot holds no value.
TEST_F(NulRow, ABlankSlotWithItsTextLineStillSetsItsFeed) {
  page_key(kLabelLines, 1);
  page_key(kLabelBelow, 0);
  page_key(kHeadFeed, 0);
  item(0, 0, kItemEan13, 1, 0).role = kRoleLastOverText;
  graphics_state.line_feed = 8;
  ASSERT_TRUE(messages_state.print_port.open("NUL"));
  print_label_row();
  EXPECT_EQ(graphics_state.line_feed, 16);
}

}  // namespace

namespace {

class BandBytes : public print_test::PrintState {};

// Every dot column of a band under each of many masks, one after another and back again, many
// bands under some of them: a bar is the two bytes of its mask, low byte first, a space two zero
// bytes.
TEST_F(BandBytes, EachColumnUnderTheMaskOfItsBand) {
  // Many bands under two masks, then more masks than are kept, then the two again.
  std::vector<uint16_t> masks;
  for (int i = 0; i < 6; ++i) masks.insert(masks.end(), {0x0FFF, 0x00FF});
  masks.insert(masks.end(), {0xFFFF, 0x00FF, 0x0FFF, 0x000F, 0x0000, 0x0001, 0x7FFF, 0x003F, 0x0FFF,
                             0xFFFF, 0x0007, 0x00FF});
  for (int i = 0; i < 6; ++i) masks.insert(masks.end(), {0x00FF, 0x0FFF});
  const unsigned char bars[] = {0xA5, 0x00, 0xFF, 0x81, 0x3C, 0x01, 0x80, 0x5A, 0xC3};
  open_port();
  std::string expected;
  int end = 0;
  // Three rounds: masks served often and masks served rarely, more of them than are kept.
  for (int round = 0; round < 3; ++round)
    for (uint16_t mask : masks) {
      end = end % 9 + 1;  // every length from 1 to 9 bar bytes in turn
      send_band_bytes(bars, end, mask);
      for (int k = 0; k < end; ++k) {
        const unsigned char b = bars[k];
        for (int bit = 7; bit >= 0; --bit) {
          const bool bar = (b >> bit) & 1;
          for (char c : {static_cast<char>(mask & 0xFF), static_cast<char>(mask >> 8)}) {
            // A byte 10 never occurs in a mask of the form 2^n - 1; the file would show 13 10.
            expected += bar ? c : '\0';
          }
        }
      }
    }
  EXPECT_EQ(printed(), expected);
}

}  // namespace
