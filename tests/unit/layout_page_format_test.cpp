// Page format settings: page key lines and the dispatch of section lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/driver/sections.h"
#include "tests/unit/layout_test_util.h"

namespace {

// Runs single key lines, converted to Shift-JIS, through page_key_line and reads the outcome from
// the global page format, port name and label format state. LayoutState puts that state back to
// its defaults before a test starts, so lines fed within one test build on each other unless the
// test calls reset() itself. The closing test goes one level up, through handle_section_line,
// where reader_state.section decides which parser gets the line.
class PageFormat : public LayoutState {
 protected:
  int key_line(const std::string& line) {
    // The parser takes a plain char array, so the string is copied into the fixture's buffer
    // first; a line over 1023 bytes would be cut here, before the parser sees it.
    std::snprintf(buffer_, sizeof buffer_, "%s", line.c_str());
    return page_key_line(buffer_);
  }
  char buffer_[1024];
};

TEST_F(PageFormat, AKeyLineSetsOnlyItsEntryToTheLeadingNumber) {
  const struct {
    const char* line;
    int index;
    // Entries are 16 bits wide, so large numbers wrap by 65536: 70000 - 65536 = 4464, 65535
    // becomes -1 and -70000 + 65536 = -4464.
    int value;
  } cases[] = {
      {"横枚数=3", kAcross, 3},
      {"横枚数= 3", kAcross, 3},
      {"横枚数=3枚", kAcross, 3},
      {"横枚数=abc", kAcross, 0},
      {"横枚数=", kAcross, 0},
      {"横枚数=-2", kAcross, -2},
      {"横枚数=+7", kAcross, 7},
      {"横枚数=70000", kAcross, 4464},
      {"横枚数=65535", kAcross, -1},
      {"横枚数=-70000", kAcross, -4464},
      {"  横枚数=5  ", kAcross, 5},
      {"１行=30", kLinePitch, 30},
      {"文字間=2", kCharSpacing, 2},
      {"頭送り=1", kHeadFeed, 1},
      {"左空き=4", kLeftMargin, 4},
      {"縦枚数=9", kDown, 9},
      {"ラベル横幅=40", kLabelWidth, 40},
      {"ラベル行数=12", kLabelLines, 12},
      {"ラベル右=0", kLabelRight, 0},
      {"ラベル下=1", kLabelBelow, 1},
      {"ページ送り=0", kPageFeed, 0},
      {"括弧カット=0", kQuoteCut, 0},
      {"ＴＡＢ=4", kTabWidth, 4},
  };
  for (const auto& c : cases) {
    // Without this, the snapshot below would hold the entries set by earlier cases instead of the
    // defaults.
    reset();
    std::string line = sj(c.line);
    SCOPED_TRACE(line);
    int16_t before[kPageFormatSize];
    std::memcpy(before, page_format_state.page_format, sizeof before);
    EXPECT_EQ(key_line(line), 0);
    // The whole table is compared, so a key that also wrote to a neighbouring entry would be
    // caught.
    for (int i = 0; i < kPageFormatSize; ++i) {
      EXPECT_EQ(page_format_state.page_format[i], i == c.index ? c.value : before[i]) << i;
    }
  }
}

TEST_F(PageFormat, LinesThatMatchNoKeyChangeNothing) {
  // Keys match byte for byte: a half-width 1 or TAB, a full-width equals sign, a blank before the
  // equals sign or a leading x all prevent a match.
  const char* lines[] = {"1行=30", "TAB=4",      "",          "   ",      "横枚数3",  "x横枚数=3",
                         "ヘッダ", "ﾍｯﾀﾞ=A.DEF", "横枚数 =3", "１ 行=30", "ＴＡＢ＝4"};
  for (const char* l : lines) {
    std::string line = sj(l);
    int16_t before[kPageFormatSize];
    std::memcpy(before, page_format_state.page_format, sizeof before);
    key_line(line);
    EXPECT_EQ(std::memcmp(before, page_format_state.page_format, sizeof before), 0) << line;
    EXPECT_STREQ(page_format_state.header_name, "NON");
    EXPECT_STREQ(messages_state.print_port_name, "PRN");
    EXPECT_STREQ(messages_state.error_port_name, "CON");
  }
}

TEST_F(PageFormat, NameValuesAreStoredAsTheyFollowTheKey) {
  // The blank after the equals sign stays part of the name.
  key_line(sj("ヘッダ= HEAD.DEF"));
  EXPECT_STREQ(page_format_state.header_name, " HEAD.DEF");
  key_line(sj("ポート=OUT.TXT"));
  EXPECT_STREQ(messages_state.print_port_name, "OUT.TXT");
  // Leading blanks are kept, but the two trailing ones are dropped.
  key_line(sj("エラーポート=  ERR.TXT  "));
  EXPECT_STREQ(messages_state.error_port_name, "  ERR.TXT");
  // An empty value clears the name stored earlier instead of leaving it in place.
  key_line(sj("ヘッダ="));
  EXPECT_STREQ(page_format_state.header_name, "");
}

TEST_F(PageFormat, NamesKeepTheirFirst80BytesAndWholeCharacters) {
  std::string hundred(100, 'N');
  key_line(sj("ヘッダ=") + hundred);
  EXPECT_EQ(std::string(page_format_state.header_name), std::string(80, 'N'));
  // A double-byte character across byte 80 is dropped whole.
  key_line(sj("ポート=") + std::string(79, 'P') + sj("表") + "Q");
  // The name ends at 79 bytes: the Q after the dropped character is not pulled forward into the
  // free byte.
  EXPECT_EQ(std::string(messages_state.print_port_name), std::string(79, 'P'));
  // 78 bytes plus a double-byte character make exactly 80, so the character is kept.
  key_line(sj("エラーポート=") + std::string(78, 'E') + sj("表"));
  EXPECT_EQ(std::string(messages_state.error_port_name), std::string(78, 'E') + sj("表"));
}

TEST_F(PageFormat, PortOptionLocksBothPortNames) {
  // With this flag set, port lines leave the defaults PRN and CON alone, while the header name can
  // still be changed.
  messages_state.ports_fixed = 1;
  key_line(sj("ポート=OUT.TXT"));
  key_line(sj("エラーポート=ERR.TXT"));
  key_line(sj("ヘッダ=HEAD.DEF"));
  EXPECT_STREQ(messages_state.print_port_name, "PRN");
  EXPECT_STREQ(messages_state.error_port_name, "CON");
  EXPECT_STREQ(page_format_state.header_name, "HEAD.DEF");
}

TEST_F(PageFormat, ALaterSectionChangesOnlyTheKeysItNames) {
  key_line(sj("横枚数=3"));
  key_line(sj("縦枚数=7"));
  key_line(sj("ラベル横幅=20"));
  // Repeats a key set to 7 above: the later value wins and the other two keys keep theirs.
  key_line(sj("縦枚数=2"));
  EXPECT_EQ(page_format_state.page_format[kAcross], 3);
  EXPECT_EQ(page_format_state.page_format[kDown], 2);
  EXPECT_EQ(page_format_state.page_format[kLabelWidth], 20);
}

TEST_F(PageFormat, SectionLinesGoToTheirSection) {
  char line[512];
  std::snprintf(line, sizeof line, "%s", sj("横枚数=3").c_str());
  reader_state.section = kSectionPageFormat;
  EXPECT_EQ(handle_section_line(line), 0);
  EXPECT_EQ(page_format_state.page_format[kAcross], 3);

  std::snprintf(line, sizeof line, "%s", sj("強調始=[1]").c_str());
  reader_state.section = kSectionPrinterCode;
  EXPECT_EQ(handle_section_line(line), 0);
  EXPECT_EQ(printer_codes_state.p_code[kCodeBoldOn].count, 1);
  EXPECT_EQ(printer_codes_state.p_code[kCodeBoldOn].bytes[0], 1);

  // The blanks around the line must be gone from the stored label definition.
  std::snprintf(line, sizeof line, "  %s  ", sj("文字=標準[1]").c_str());
  reader_state.section = kSectionLabelFormat;
  EXPECT_EQ(handle_section_line(line), 0);
  EXPECT_EQ(label_format_state.label_line_count, 1);
  EXPECT_EQ(std::string(label_format_state.label_def[0]), sj("文字=標準[1]"));

  // Other sections and no section drop the line.
  for (int s : {0, 7, 8, 9, -1}) {
    // The value 5 differs from the 3 stored earlier, so a line that reached the page format parser
    // would show up.
    std::snprintf(line, sizeof line, "%s", sj("横枚数=5").c_str());
    reader_state.section = static_cast<int16_t>(s);
    EXPECT_EQ(handle_section_line(line), 0);
    EXPECT_EQ(page_format_state.page_format[kAcross], 3) << s;
    EXPECT_EQ(label_format_state.label_line_count, 1) << s;
  }
}

}  // namespace
