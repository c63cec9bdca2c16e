// Directive recognition and the end of a section.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/reader.h"
#include "engine/driver/sections.h"
#include "engine/layout/printer_codes.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "engine/script/commands.h"

namespace {

// Checks how start_section recognises a directive and how end_section closes the section or leaves
// it open. Both work on the global reader_state.section, so the fixture clears it before and after
// each test, and the loops set it again for every case. The echo indent is cleared too, because
// ending a section resets it.
class Sections : public ::testing::Test {
 protected:
  void SetUp() override {
    reader_state.section = kSectionNone;
    compose_state.across_count = 0;
    commands_state.text_color = 7;
    commands_state.text_attr = 0;
    commands_state.echo_indent = 0;
  }
  void TearDown() override {
    reader_state.section = kSectionNone;
    commands_state.echo_indent = 0;
  }
};

TEST_F(Sections, DirectivesAreMatchedAsPrefixesInTableOrder) {
  struct Case {
    const char* line;
    int result;
    int kind;
  };
  const Case cases[] = {
      {"/PAGE_FORMAT", 1, kSectionPageFormat},
      {"/PAGE_FORMATTED", 1, kSectionPageFormat},
      {"/PAGE_FORMAT x", 1, kSectionPageFormat},
      {"/PAGE", 0, kSectionNone},
      {"/page_format", 0, kSectionNone},  // the caller upper-cases the first word
      {"/END", 0, kSectionNone},
      {"SET A=1", 0, kSectionNone},
      {"", 0, kSectionNone},
      {"/PRINT_FILE=", 1, kSectionNone},  // acts at once, opens no section
      {"/INCLUDE_FILE=X.DEF", 1, kSectionInclude},
  };
  for (const Case& c : cases) {
    reader_state.section = kSectionNone;
    char line[64];
    snprintf(line, sizeof line, "%s", c.line);
    // The result and the section are checked apart because they can differ: /PRINT_FILE= returns 1
    // yet leaves kSectionNone.
    EXPECT_EQ(start_section(line, 0), c.result) << c.line;
    EXPECT_EQ(reader_state.section, c.kind) << c.line;
  }
}

TEST_F(Sections, PrinterCodeSectionEmptiesTheTable) {
  PrinterCode table[kCodeEntries];
  // A non-zero fill makes sure that the zeros found later were written by start_section.
  memset(table, 0x5A, sizeof table);
  PrinterCode* saved = printer_codes_state.p_code;
  printer_codes_state.p_code = table;
  char line[] = "/PRINTER_CODE";
  EXPECT_EQ(start_section(line, 0), 1);
  // The pointer goes back before the checks: ASSERT_EQ leaves the test at the first failure, and
  // the global would then point at a dead stack array.
  printer_codes_state.p_code = saved;
  EXPECT_EQ(reader_state.section, kSectionPrinterCode);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(table);
  for (size_t i = 0; i < sizeof table; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(Sections, OnlyTheEndLinesEndASection) {
  struct Case {
    const char* trimmed;
    int result;
  };
  // /END counts as a prefix, in all capitals or all small letters but not mixed. /ENDIF is the
  // exception that stays in the section, yet /endif_ is longer than that word and ends it.
  const Case cases[] = {
      {"/END", 1},   {"/end", 1},   {"/END ignored", 1}, {"/ENDX", 1},  {"/endif_", 1},
      {"/ENDIF", 0}, {"/endif", 0}, {"/End", 0},         {"/Endif", 0}, {"END", 0},
      {"", 0},       {"/EN", 0},    {"\\/END", 0},
  };
  for (const Case& c : cases) {
    reader_state.section = kSectionPrintMsg;
    // A non-zero indent shows both outcomes: 0 after an end line, still 5 after any other.
    commands_state.echo_indent = 5;
    std::string line = "  " + std::string(c.trimmed);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    EXPECT_EQ(end_section(buffer.data(), c.trimmed, "A.DEF", 2), c.result) << c.trimmed;
    EXPECT_EQ(reader_state.section, c.result == 1 ? kSectionNone : kSectionPrintMsg) << c.trimmed;
    EXPECT_EQ(commands_state.echo_indent, c.result == 1 ? 0 : 5) << c.trimmed;
  }
}

TEST_F(Sections, EscapedEndLosesItsBackslash) {
  struct Case {
    const char* line;
    const char* trimmed;
    // This is the offset of the trimmed text within the line, where the backslash is taken out:
    // with 3, the three blanks stay and the rest moves up by one.
    int leading;
    const char* after;
  };
  const Case cases[] = {
      {"\\/END", "\\/END", 0, "/END"},
      {"   \\/end of it", "\\/end of it", 3, "   /end of it"},
      {"\t\\/ENDIF", "\\/ENDIF", 1, "\t/ENDIF"},
      {"\\/End", "\\/End", 0, "\\/End"},  // not an escaped end
      {"\\\\/END", "\\\\/END", 0, "\\\\/END"},
  };
  for (const Case& c : cases) {
    reader_state.section = kSectionPrintMsg;
    char line[64];
    snprintf(line, sizeof line, "%s", c.line);
    // The result is 0 because an escaped end is ordinary section text. /ENDIF loses its backslash
    // as well, although it would not end a section by itself.
    EXPECT_EQ(end_section(line, c.trimmed, "A.DEF", c.leading), 0) << c.line;
    EXPECT_STREQ(line, c.after) << c.line;
    EXPECT_EQ(reader_state.section, kSectionPrintMsg);
  }
}

}  // namespace
