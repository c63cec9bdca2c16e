// The printer: which dots a small hand-written print stream sets.
// Streams use octal escapes (\033 ESC, \016 SO, \014 FF) where a letter follows a code byte,
// since a hex escape would take the letter in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/font.h"
#include "render/glyph_map.h"
#include "render/printer.h"

namespace render {
namespace {

using namespace std::string_literals;

// A font whose glyphs are easy to draw by hand:
//   A (8x16): row 0 full, row 15 the two outer dots on each side (C3).
//   あ (16x16): row 0 the leftmost and the rightmost dot (8001).
//   ｱ (8x16): row 3 glyph column 3 (10).
//   Α (8x16, U+0391, a double-byte character): row 0 full.
// B is missing, so it is drawn as a box.
const char kTestFont[] =
    "0041:FF0000000000000000000000000000C3\n"
    "3042:8001"
    "000000000000000000000000000000000000000000000000000000000000\n"
    "FF71:000000100000000000000000000000000\n"  // 33 digits: not a glyph, skipped
    "FF71:00000010000000000000000000000000\n"
    "0391:FF000000000000000000000000000000\n"
    "not a glyph line\n";

class Pages : public PageSink {
 public:
  bool put_page(const PageImage& page) override {
    if (fail_) return false;
    pages.push_back(page);
    return true;
  }
  std::vector<PageImage> pages;
  bool fail_ = false;
};

struct Rendered {
  std::vector<PageImage> pages;
  PrinterReport report;
  bool ok = false;
};

PrinterSettings small_sheet() {
  PrinterSettings s;
  s.page_width = 400;
  s.page_height = 200;
  return s;
}

Rendered print_stream(const std::string& stream, PrinterSettings settings = small_sheet(),
                      bool with_font = true) {
  static Font font;
  if (font.empty()) font.add_hex(kTestFont);
  GlyphMap glyphs(with_font ? &font : nullptr);
  Pages sink;
  Printer printer(settings, &glyphs, &sink);
  ByteSource in(stream);
  Rendered r;
  r.ok = printer.run(in);
  r.pages = sink.pages;
  r.report = printer.report();
  return r;
}

// Dots x0 to x1 - 1 of row y as '#' (ink) and '.'.
std::string row(const PageImage& page, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += page.get(x, y) ? '#' : '.';
  return s;
}

// Dots y0 to y1 - 1 of column x.
std::string column(const PageImage& page, int x, int y0, int y1) {
  std::string s;
  for (int y = y0; y < y1; ++y) s += page.get(x, y) ? '#' : '.';
  return s;
}

std::string rep(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

struct RowCase {
  const char* name;
  std::string stream;
  int y, x0, x1;
  std::string expected;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

class RenderPrinterRows : public testing::TestWithParam<RowCase> {};

TEST_P(RenderPrinterRows, SetsTheDotsOfTheRow) {
  const RowCase& c = GetParam();
  const Rendered r = print_stream(c.stream);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(row(r.pages[0], c.y, c.x0, c.x1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RenderText, RenderPrinterRows,
    testing::Values(
        // An 8x16 glyph fills its 16-dot cell twice as wide.
        RowCase{"HalfWidthTop", "A", 0, 0, 18, rep('#', 16) + ".."},
        RowCase{"HalfWidthSecondRowBlank", "A", 1, 0, 18, rep('.', 18)},
        RowCase{"HalfWidthBottom", "A", 15, 0, 18, "####........####.."},
        RowCase{"SecondCell", "AA", 0, 14, 34, "##" + rep('#', 16) + ".."},
        RowCase{"KatakanaIsOneCell", "\261A", 3, 0, 18, "......##.........."},
        // A double-byte character takes two cells; its 16x16 glyph is drawn twice as wide.
        RowCase{"DoubleByte", "\x82\xa0", 0, 0, 34, "##" + rep('.', 28) + "##.."},
        RowCase{"AfterDoubleByte", "\202\240A", 0, 30, 50, "##" + rep('#', 16) + ".."},
        RowCase{"NarrowGlyphOfADoubleByteIsCentred", "\x83\x9f", 0, 0, 34,
                rep('.', 8) + rep('#', 16) + rep('.', 10)},
        RowCase{"NarrowGlyphInDoubleWidth", "\x0e\x83\x9f", 0, 0, 66,
                rep('.', 16) + rep('#', 32) + rep('.', 18)},
        RowCase{"DoubleWidth", "\016A\017A", 0, 0, 50, rep('#', 48) + ".."},
        RowCase{"DoubleWidthBottom", "\016A", 15, 0, 34, "########" + rep('.', 16) + "########.."},
        RowCase{"DoubleWidthDoubleByte", "\x0e\x82\xa0", 0, 0, 66,
                "####" + rep('.', 56) + "####.."},
        // Bold strikes each dot again one column to the right.
        RowCase{"Bold", "\x1b!A\x1b\"A", 15, 0, 34, "#####.......########........####.."},
        RowCase{"Underline",
                "\x1bX"
                "A\x1bY"
                "A",
                16, 0, 34, rep('#', 16) + rep('.', 18)},
        RowCase{"UnderlinedSpace", "\x1bX \x1bY ", 16, 0, 34, rep('#', 16) + rep('.', 18)},
        // A character without a glyph is a box: rows 1 and 14, and two sides.
        RowCase{"BoxTop", "B", 1, 0, 16, ".." + rep('#', 12) + ".."},
        RowCase{"BoxSide", "B", 5, 0, 16, "..#..........#.."},
        RowCase{"LoneLeadByteIsABox", "\x82\r", 1, 0, 18, ".." + rep('#', 12) + "...."},
        RowCase{"UnknownDoubleByteIsTwoCells", "\x85\x40", 1, 0, 34, ".." + rep('#', 28) + "...."},
        RowCase{"CarriageReturnOverprints", "BB\rA", 0, 0, 18, rep('#', 16) + ".."},
        RowCase{"LineFeedMovesTwentyRows", "A\r\nA", 20, 0, 18, rep('#', 16) + ".."},
        RowCase{"LineSpacingInDotRows", "\x1bT30A\r\nA", 30, 0, 18, rep('#', 16) + ".."},
        RowCase{"LineFeedKeepsTheColumn", "A\nA", 20, 0, 34, rep('.', 16) + rep('#', 16) + ".."},
        RowCase{"EndCodeEndsDoubleWidth", "\016\033AA", 0, 0, 18, rep('#', 16) + ".."},
        RowCase{"StartCodeRestoresLineSpacing", "\x1bT30\x11\r\nA", 20, 0, 18, rep('#', 16) + ".."},
        RowCase{"StartCodeIsNoInk", "\021A\033A", 0, 0, 18, rep('#', 16) + ".."}),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    RenderGraphics, RenderPrinterRows,
    testing::Values(
        // Two bytes per column: the first holds rows 0 to 7, bit 0 at the top.
        RowCase{"TopRow", "\x1bI0003\x01\x00\x00\x80\xff\xff"s, 0, 0, 4, "#.#."},
        RowCase{"BottomRow", "\x1bI0003\x01\x00\x00\x80\xff\xff"s, 15, 0, 4, ".##."},
        RowCase{"BelowTheBand", "\x1bI0003\x01\x00\x00\x80\xff\xff"s, 16, 0, 4, "...."},
        RowCase{"TextAfterTheBand", "\x1bI0002\0\0\0\0A"s, 0, 0, 20, ".." + rep('#', 16) + ".."},
        RowCase{"BandAfterText", "A\x1bI0001\xff\xff", 7, 14, 18, "..#."},
        RowCase{"BandOnTheNextLine", "\x1bT12\r\n\x1bI0001\xff\xff", 12, 0, 2, "#."}),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

struct ColumnCase {
  const char* name;
  std::string stream;
  int x;
  std::string expected;  // rows 0 to 15
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << c.name;
}

class RenderPrinterColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(RenderPrinterColumns, SetsTheDotsOfTheBand) {
  const ColumnCase& c = GetParam();
  const Rendered r = print_stream(c.stream);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(column(r.pages[0], c.x, 0, 16), c.expected);
  EXPECT_EQ(r.report.truncated, false);
}

// The stream carries each data byte 10 as 13, 10; a 13 before anything else stays 13.
INSTANTIATE_TEST_SUITE_P(
    RenderLineEnds, RenderPrinterColumns,
    testing::Values(
        ColumnCase{"CarriageReturnLineFeedIsTen", "\x1bI0001\r\n\0"s, 0, ".#.#............"},
        ColumnCase{"LoneCarriageReturnStays", "\x1bI0001\r\r\n", 0, "#.##.....#.#...."},
        ColumnCase{"CarriageReturnBeforeData", "\x1bI0002\r\x01\0\0"s, 0, "#.##....#......."},
        ColumnCase{"NextColumnAfterIt", "\x1bI0002\r\x01\0\0"s, 1, "................"},
        ColumnCase{"HighByteTen", "\x1bI0001\xff\r\n", 0, "########.#.#...."}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return info.param.name; });

TEST(RenderPrinterPages, FormFeedEndsTheSheet) {
  const Rendered r = print_stream("A\014BA\014");
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(row(r.pages[0], 0, 0, 18), rep('#', 16) + "..");
  EXPECT_EQ(row(r.pages[1], 0, 0, 34), rep('.', 16) + rep('#', 16) + "..");  // B has no row 0
  EXPECT_EQ(row(r.pages[1], 1, 0, 16), ".." + rep('#', 12) + "..");
  EXPECT_EQ(r.report.pages, 2);
}

TEST(RenderPrinterPages, FormFeedReturnsTheHeadToTheLeft) {
  const Rendered r = print_stream("AAAA\014A");
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(row(r.pages[1], 0, 0, 18), rep('#', 16) + "..");
}

TEST(RenderPrinterPages, ASheetOnlyWhenSomethingWasPrintedOrThePaperMoved) {
  struct Case {
    const char* stream;
    size_t pages;
  };
  const Case cases[] = {
      {"", 0},                  // nothing at all
      {"\021\033T20\033A", 0},  // codes only
      {"\x0c", 1},              // a form feed ejects a blank sheet
      {"A\x0c", 1},             // nothing after the last form feed
      {"A\014\033A", 1},        // the end code after it leaves no sheet
      {"\r\n", 1},              // the paper moved
      {" \x81\x40", 1},         // blanks are printed too
      {"\x0c\x0c\x0c", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(print_stream(c.stream).pages.size(), c.pages)
        << "stream: " << testing::PrintToString(c.stream);
  }
}

TEST(RenderPrinterPages, PrintOverTheBottomEdgeGoesOnTheNextSheet) {
  PrinterSettings s = small_sheet();
  s.page_height = 40;
  const Rendered r = print_stream("\x1bT30\r\nA", s);
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(row(r.pages[0], 30, 0, 18), rep('#', 16) + "..");
  EXPECT_EQ(row(r.pages[1], 5, 0, 18), "####........####..");  // glyph row 15 at 30 + 15 - 40
  EXPECT_EQ(row(r.pages[1], 6, 0, 18), rep('.', 18));
}

TEST(RenderPrinterPages, LineFeedsPastTheBottomStartANewSheet) {
  PrinterSettings s = small_sheet();
  s.page_height = 40;
  const Rendered r = print_stream("\x1bT30\r\n\r\nA", s);  // 60 rows down: row 20 of sheet 2
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_FALSE(r.pages[0].has_ink());
  EXPECT_EQ(row(r.pages[1], 20, 0, 18), rep('#', 16) + "..");
}

// The paper each sheet moved before it ended, in dot rows: line feeds at the line spacing of
// the moment, nothing for print that does not feed; the sheet's height when the feeds ran over
// its bottom edge (200 rows here).
TEST(RenderPrinterPages, EachSheetTellsThePaperItAdvanced) {
  struct Case {
    const char* stream;
    std::vector<int> advanced;
  };
  const Case cases[] = {
      {"A\r\n\r\n\014", {40}},                    // two lines of 20 rows
      {"A\014", {0}},                             // printed, never fed
      {"\033T16\n\033T05\n\014\n\014", {21, 5}},  // each feed's spacing, kept past the FF
      {"\033T16\n\021\n\014", {36}},              // DC1 brings back 20
      {"A\n\n\n", {60}},                          // the end of the stream ends the sheet
      {"\033T50\n\n\n\n\n", {200, 50}},           // 250 rows: over the bottom edge
      {"\014\014", {0, 0}},
  };
  for (const Case& c : cases) {
    const Rendered r = print_stream(c.stream);
    std::vector<int> advanced;
    for (const PageImage& page : r.pages) advanced.push_back(page.advanced());
    EXPECT_EQ(advanced, c.advanced) << "stream: " << testing::PrintToString(c.stream);
  }
}

TEST(RenderPrinterPages, StopsAtThePageLimit) {
  PrinterSettings s = small_sheet();
  s.max_pages = 3;
  Rendered r = print_stream(std::string(10, '\x0c'), s);
  EXPECT_EQ(r.pages.size(), 3u);
  EXPECT_TRUE(r.report.page_limit);
  r = print_stream(std::string(3, '\x0c'), s);
  EXPECT_EQ(r.pages.size(), 3u);
  EXPECT_FALSE(r.report.page_limit);
}

TEST(RenderPrinterPages, SinkFailureStopsTheRun) {
  Font font;
  GlyphMap glyphs(&font);
  Pages sink;
  sink.fail_ = true;
  Printer printer(small_sheet(), &glyphs, &sink);
  ByteSource in(std::string_view("A\014A\014"));
  EXPECT_FALSE(printer.run(in));
  EXPECT_EQ(printer.report().pages, 0);
}

TEST(RenderPrinterText, WithoutTextOnlyTheBandsLeaveInk) {
  PrinterSettings s = small_sheet();
  s.draw_text = false;
  const Rendered r = print_stream("\x1bXA\x1bI0001\xff\xff", s);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(row(r.pages[0], 0, 0, 18), rep('.', 16) + "#.");
  EXPECT_EQ(row(r.pages[0], 16, 0, 16), rep('.', 16));
}

TEST(RenderPrinterText, WithoutAFontEveryCharacterIsABox) {
  const Rendered r = print_stream("A\x82\xa0", small_sheet(), false);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(row(r.pages[0], 1, 0, 48), ".." + rep('#', 12) + "...." + rep('#', 28) + "..");
}

TEST(RenderPrinterInput, BadCodesAreSkippedAndCounted) {
  struct Case {
    const char* name;
    std::string stream;
    long escapes, controls, parameters;
    bool truncated;
    int a_row;  // where the A's top row lands (at column 0)
  };
  const Case cases[] = {
      {"UnknownEscape", "\x1bZA", 1, 0, 0, false, 0},
      {"EscapeBeforeAControl", "BB\x1b\rA", 1, 0, 0, false, 0},
      {"UnknownControls", "\001\007\010A", 0, 3, 0, false, 0},
      {"LineSpacingNotDigits", "\x1bT-4\r\nA", 0, 0, 1, false, 20},
      {"ColumnsNotDigits", "\x1bI12a4A", 0, 0, 1, false, 0},
      {"NegativeColumns", "\x1bI-008A", 0, 0, 1, false, 0},
      {"EscapeAtTheEnd", "A\x1b", 0, 0, 0, true, 0},
      {"LineSpacingCutShort", "A\x1bT2", 0, 0, 0, true, 0},
      {"ColumnsCutShort", "A\x1bI00", 0, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r = print_stream(c.stream);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.report.unknown_escapes, c.escapes);
    EXPECT_EQ(r.report.unknown_controls, c.controls);
    EXPECT_EQ(r.report.bad_parameters, c.parameters);
    EXPECT_EQ(r.report.truncated, c.truncated);
    EXPECT_EQ(row(r.pages[0], c.a_row, 0, 18), rep('#', 16) + "..");
  }
}

TEST(RenderPrinterInput, TruncatedGraphicsGiveABestEffortSheet) {
  const Rendered r = print_stream("\x1bI0010\xff\xff\xff");
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(r.report.truncated);
  EXPECT_EQ(r.report.missing_columns, 9);
  EXPECT_EQ(column(r.pages[0], 0, 0, 16), rep('#', 16));
  EXPECT_EQ(column(r.pages[0], 1, 0, 16), rep('.', 16));
}

TEST(RenderPrinterInput, HugeColumnCountIsClippedAtTheEdge) {
  std::string stream = "\x1bI9999" + std::string(2 * 9999, '\xff') + "A\rA";
  const Rendered r = print_stream(stream);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(r.report.clipped);
  EXPECT_FALSE(r.report.truncated);
  EXPECT_EQ(row(r.pages[0], 15, 395, 400), "#####");
  EXPECT_EQ(column(r.pages[0], 0, 16, 32), rep('.', 16));  // the A went over the band, not below
}

TEST(RenderPrinterInput, RandomBytesNeverBreakIt) {
  PrinterSettings s = small_sheet();
  s.max_pages = 40;
  uint32_t state = 12345;
  std::string stream(1 << 20, '\0');
  for (char& c : stream) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  const Rendered r = print_stream(stream, s);
  EXPECT_TRUE(r.ok);
  EXPECT_GE(r.pages.size(), 1u);
  EXPECT_LE(r.pages.size(), 40u);
  EXPECT_GT(r.report.unknown_controls, 0);
}

}  // namespace
}  // namespace render
