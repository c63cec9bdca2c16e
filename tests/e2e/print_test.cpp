// Printing sheets of labels through the real launcher: the exact bytes that reach the printer for
// small sheets, with the default printer codes unless a case gives its own.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// 始め= and １行= of the default codes, sent when a data section starts.
const std::string kStart = "{x11}{ESC}T20";
// The end of a label line whose first item exists: the bands of a line without barcodes (twice
// the feed code with 16, once the line pitch), then the line pitch again and the line feed.
const std::string kLineEnd = "{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}";
// A label line with no first item, or 改行 first: the line pitch and the line feed alone.
const std::string kBare = "{ESC}T20{CRLF}";

// The caller's slot_lines brings its own {CR} after the last item. An item whose value is empty
// prints neither text nor {CR}, which is why some cases pass an empty string and still expect the
// full line end.
std::string line(const std::string& slot_lines) {
  return slot_lines + kLineEnd;
}

// def holds whole sections with their own /END lines. A case that leaves out the last /END tests
// what happens when the file ends inside the data section.
struct PrintCase {
  const char* name;
  std::string def;
  std::string expected;  // printer bytes, in the notation of sj()
};

// Each case in a folder of its own, as the printer file is appended to.
void run_print_cases(const std::vector<PrintCase>& cases) {
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_BYTES(s.printer(), sj(c.expected));
    EXPECT_EQ(r.exit_code, 0) << r.errors;
  }
}

// A page format section: the lines given, one key each.
std::string page(const std::string& keys) {
  // Every key, the last one too, must end in a newline: /END is put straight after the keys and
  // would otherwise run on from the last value.
  return "/PAGE_FORMAT\n" + keys + "/END\n";
}

// The labels start 12 columns apart, the width of 10 and a gap of 2 that the section leaves unset,
// so two-byte A1 is followed by 10 blanks. Column 3 gives the two blanks before B1. The first row
// ends with the one-line gap; the second fills the page, so a form feed takes the place of the
// gap, although the row holds one label.
TEST(PrintSheet, RowsOfTwoLabelsWithAGapAndAFormFeed) {
  run_print_cases({{"two rows of two, the second partial at /END",
                    page("横枚数=2\n縦枚数=2\nラベル行数=2\nラベル下=1\nラベル横幅=10\n") +
                        "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(3,2)標準[2]\n/END\n"
                        "/PRINT_DATA\nA1,B1\nA2,B2\nA3,B3\n/END\n",
                    kStart + line("A1{10*x20}A2{CR}") + line("{SP}{SP}B1{10*x20}B2{CR}") +
                        "{CRLF}" + line("A3{CR}") + line("{SP}{SP}B3{CR}") + "{FF}"}});
}

// Four labels across, six rows to a page, eight label lines, a gap of three lines and a form
// feed at the end of a page.
TEST(PrintSheet, TheDefaultSheet) {
  std::string data = "/PRINT_DATA\n";
  std::string expected = kStart;
  std::string bare_lines;
  for (int i = 0; i < 7; ++i) bare_lines += kBare;
  // 25 records give six full rows of four and a seventh row holding just r25, which starts a
  // second page.
  for (int row = 0; row < 7; ++row) {
    std::string slot;
    for (int label = 0; label < 4 && 4 * row + label < 25; ++label) {
      char value[8];
      std::snprintf(value, sizeof value, "r%02d", 4 * row + label + 1);
      data += std::string(value) + "\n";
      // Labels start 35 columns apart by default; each value is three bytes long, which leaves 32
      // blanks.
      if (label > 0) slot += "{32*x20}";
      slot += value;
    }
    // Row 5 is the sixth row and ends the page, so the form feed replaces its gap. Row 6 leaves
    // its page unfinished and gets the three-line gap.
    expected += line(slot + "{CR}") + bare_lines + (row == 5 ? "{FF}" : "{CRLF}{CRLF}{CRLF}");
  }
  run_print_cases(
      {{"25 records", "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n" + data + "/END\n", expected}});
}

// 頭送り lines go out before the first row of a page, not before every row. In the last case the two
// lines come before X, are absent before Y, and return before Z because Y ended the page. Where
// ページ送り=0 turns the form feed off, the page still ends: the gap of two lines is printed and the
// next page's head feed follows it.
TEST(PrintSheet, HeadFeedAndTheEndOfAPage) {
  const std::string layout = "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n";
  const std::string data = "/PRINT_DATA\nX\nY\n/END\n";
  const std::string keys = "横枚数=1\n縦枚数=1\nラベル行数=1\nラベル下=2\n頭送り=1\n";
  run_print_cases({
      {"form feed ends each page", page(keys + "ページ送り=1\n") + layout + data,
       kStart + "{CRLF}" + line("X{CR}") + "{FF}" + "{CRLF}" + line("Y{CR}") + "{FF}"},
      {"no form feed: the gap, then the head feed again",
       page(keys + "ページ送り=0\n") + layout + data,
       kStart + "{CRLF}" + line("X{CR}") + "{CRLF}{CRLF}" + "{CRLF}" + line("Y{CR}") +
           "{CRLF}{CRLF}"},
      {"two rows to a page",
       page("横枚数=1\n縦枚数=2\nラベル行数=1\nラベル下=1\n頭送り=2\n") + layout +
           "/PRINT_DATA\nX\nY\nZ\n/END\n",
       kStart + "{CRLF}{CRLF}" + line("X{CR}") + "{CRLF}" + line("Y{CR}") + "{FF}" +
           "{CRLF}{CRLF}" + line("Z{CR}") + "{CRLF}"},
  });
}

TEST(PrintSheet, LabelLinesWithoutItemsAndNewlines) {
  run_print_cases({{"改行 and an empty label line print as bare line feeds",
                    page("横枚数=1\n縦枚数=10\nラベル行数=4\nラベル下=0\n") +
                        "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n改行(1,2)\n文字=(1,4)標準[2]\n/END\n"
                        "/PRINT_DATA\nP,Q\nR,\n/END\n",
                    kStart + line("P{CR}") + kBare + kBare + line("Q{CR}") + line("R{CR}") + kBare +
                        kBare + line("")}});
}

// Without a /LABEL_FORMAT section, field n goes to label line n, starting at column 1.
TEST(PrintSheet, DefaultLayoutShowsOneFieldPerLine) {
  run_print_cases({{"no label format",
                    page("横枚数=1\n縦枚数=10\nラベル行数=3\nラベル下=0\n") +
                        "/PRINT_DATA\none,two,three\n/END\n",
                    kStart + line("one{CR}") + line("two{CR}") + line("three{CR}")}});
}

// The text after /LABEL_FORMAT= sets the copies: nothing means one, X3 means three of each record,
// and a plain 2 takes the count from field 2. Copies fill rows like separate records, so A,2 fills
// a row of two and D, after B and C gave no label, starts the next. With no label at all, the
// start codes are still sent.
TEST(PrintSheet, CopyCounts) {
  const std::string keys =
      page("横枚数=2\n縦枚数=10\nラベル行数=1\nラベル下=0\nラベル横幅=4\nラベル右=1\n");
  // This carries the /END of the label format, so each case only has to put its own /LABEL_FORMAT=
  // line in front.
  const std::string item = "文字=(1,1)標準[1]\n/END\n";
  run_print_cases({
      {"one copy", keys + "/LABEL_FORMAT=\n" + item + "/PRINT_DATA\nA\nB\nC\n/END\n",
       kStart + line("A{4*x20}B{CR}") + line("C{CR}")},
      {"three copies of every record",
       keys + "/LABEL_FORMAT=X3\n" + item + "/PRINT_DATA\nA\n/END\n",
       kStart + line("A{4*x20}A{CR}") + line("A{CR}")},
      {"copies from a field, zero and no digits give none",
       keys + "/LABEL_FORMAT=2\n" + item + "/PRINT_DATA\nA,2\nB,0\nC,x\nD,1\n/END\n",
       kStart + line("A{4*x20}A{CR}") + line("D{CR}")},
      {"no labels at all", keys + "/LABEL_FORMAT=2\n" + item + "/PRINT_DATA\nA,0\n/END\n", kStart},
  });
}

// With the margin of 3 and a pitch of 14 (10 wide, 4 between), label 1 starts after 3 blanks and
// label 2 after 17. Centring AB in 10 gives column (10-2)/2 = 4, counted from 1, hence 3+3 = 6
// blanks. ABCD gets column 3 and starts at 17+2 = 19, which is 11 blanks after AB ends at 8.
TEST(PrintSheet, CentringMarginsAndGaps) {
  run_print_cases(
      {{"centred, at a column, and with leading and trailing texts",
        page("横枚数=2\n縦枚数=10\nラベル行数=3\nラベル下=0\nラベル横幅=10\nラベル右=4\n左空き="
             "3\n") +
            "/LABEL_FORMAT=\n文字=(c,1)標準[1]\n文字=(6,2)標準[2]\n文字=(2,3)\"<\"標準[1]\">\"\n/"
            "END\n/PRINT_DATA\nAB,x\nABCD,y\n/END\n",
        kStart + line("{6*x20}AB{11*x20}ABCD{CR}") + line("{8*x20}x{13*x20}y{CR}") +
            line("{4*x20}<AB>{10*x20}<ABCD>{CR}")}});
}

// Underlining is switched off across the blank between AB and CD, so each word has its own pair of
// codes. 4倍 prints plain text with the default codes. In the mixed item the column blank stands
// inside the wide code, where one blank covers the two columns before column 3, and the end codes
// follow in the order of the start codes, not reversed.
TEST(PrintSheet, AttributesWithTheDefaultCodes) {
  run_print_cases(
      {{"bold, underline, wide, quad, reduced and a mix",
        page("横枚数=1\n縦枚数=10\nラベル行数=6\nラベル下=0\n") +
            "/LABEL_FORMAT=\n文字=(1,1)強調[1]\n文字=(1,2)下線[2]\n文字=(1,3)横倍[1]\n"
            "文字=(1,4)４倍[1]\n文字=(1,5)縮小[1]\n文字=(3,6)横倍強調下線[2]\n/END\n"
            "/PRINT_DATA\nAB,AB CD\n/END\n",
        kStart + line("{ESC}!AB{ESC}\"{CR}") + line("{ESC}XAB{ESC}Y {ESC}XCD{ESC}Y{CR}") +
            line("{x0E}AB{x0F}{CR}") + line("AB{CR}") + line("AB:{CR}AB{CR}") +
            line("{x0E}{ESC}! {ESC}XAB{ESC}Y {ESC}XCD{x0F}{ESC}\"{ESC}Y{CR}")}});
}

// A code the /PRINTER_CODE section does not give is not filled in from the defaults: the 強調 item
// prints plain AB, and the feed code with 16 is gone from the line ends. That is why these bytes
// are spelled out instead of built with kStart and line(). The [c] form sends the pitch of 20 as
// the single byte x14, while [n2] and the default send digits.
TEST(PrintSheet, AttributesWithCodesOfTheDefinition) {
  run_print_cases({{"one-byte line pitch, quad codes, spacing and reduced text in graphics form",
                    page("横枚数=1\n縦枚数=10\nラベル行数=4\nラベル下=0\n") +
                        "/PRINTER_CODE\n始め=[ESC]\"@\"\n１行=[ESC]\"3\"[c]\n４倍始=[28]\"W\"[1]\n"
                        "４倍終=[28]\"W\"[0]\n縮小始=\"16dot98\"\nグラフモード=[ESC]\"I\"[n4]\n"
                        "文字間=[ESC]\" \"[n2]\n/END\n"
                        "/LABEL_FORMAT=\n文字=(1,1)４倍[1]\n文字=(1,2)縮小[1]\n文字=(3,3)縮小[1]\n"
                        "文字=(1,4)強調[1]\n/END\n"
                        "/PRINT_DATA\nAB\n/END\n",
                    "{ESC}@{ESC}3{x14}"
                    "{ESC} 00{x1C}W{x01}AB{x1C}W{NUL}{CR}{ESC}3{x14}{ESC}3{x14}{CRLF}"
                    "{ESC} 00small:AB:{CR}{ESC}3{x14}{ESC}3{x14}{CRLF}"
                    "{ESC} 00small:{SP}{SP}{SP}AB:{CR}{ESC}3{x14}{ESC}3{x14}{CRLF}"
                    "{ESC} 00AB{CR}{ESC}3{x14}{ESC}3{x14}{CRLF}"}});
}

// -123 is the case that matters for the sign: counting the minus as a digit would put a comma
// straight after it. In 1234.5 the grouping starts from the point, not from the end of the text.
TEST(PrintSheet, DigitGroupingPutsCommasInTheWholePartKeepingSignAndFraction) {
  run_print_cases({{"桁 with leading and trailing texts",
                    page("横枚数=1\n縦枚数=10\nラベル行数=1\nラベル下=0\n") +
                        "/LABEL_FORMAT=\n文字=(1,1)\"価格\"桁[1]\"円\"\n/END\n"
                        "/PRINT_DATA\n1234567\n-1234\n-123\n1234.5\n/END\n",
                    kStart + line("価格1,234,567円{CR}") + line("価格-1,234円{CR}") +
                        line("価格-123円{CR}") + line("価格1,234.5円{CR}")}});
}

// Both definitions leave a row of three with two labels, and both print it with its gap. They
// differ only in the /END, which decides whether the {ESC}A of 終り= follows.
TEST(PrintSheet, PartialRowAtTheEndOfTheFileAndTheEndCode) {
  run_print_cases({
      {"the port still open at the end: 終り= follows",
       page("横枚数=3\n縦枚数=10\nラベル行数=1\nラベル下=1\n") +
           "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_DATA\nX\nY\n",
       kStart + line("X{34*x20}Y{CR}") + "{CRLF}" + "{ESC}A"},
      {"closed by /END: no 終り=",
       page("横枚数=3\n縦枚数=10\nラベル行数=1\nラベル下=1\n") +
           "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_DATA\nX\nY\n/END\n",
       kStart + line("X{34*x20}Y{CR}") + "{CRLF}"},
  });
}

// Y fills the row of two, which prints at once. The end of the file must then find no labels
// waiting, and sends just the end code.
TEST(PrintSheet, AFullRowAtTheEndOfTheFileIsNotPrintedTwice) {
  run_print_cases({{"row already printed when the file ends",
                    page("横枚数=2\n縦枚数=10\nラベル行数=1\nラベル下=0\n") +
                        "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_DATA\nX\nY\n",
                    kStart + line("X{34*x20}Y{CR}") + "{ESC}A"}});
}

// Inside the wide code a blank covers two columns. A, 2 wide in 10, starts at column offset 3,
// halved to one blank. The longer value is cut to 10 characters, 20 columns wide, and starts at
// offset 6, left of its label's own start at 12; halved that is 3, one blank after A. In the
// reduced case offsets 2 and 37 double to 4 and 74, so 68 blanks follow ab, which ends at 6.
TEST(PrintSheet, CentredAndScaledColumns) {
  run_print_cases({
      {"centred double width, halved by the default 拡大始=; wider than its label: to the left",
       page("横枚数=2\n縦枚数=10\nラベル行数=1\nラベル下=0\nラベル横幅=10\nラベル右=2\n") +
           "/LABEL_FORMAT=\n文字=(c,1)横倍[1]\n/END\n/PRINT_DATA\nA\nABCDEFGHIJKL\n/END\n",
       kStart + line("{x0E}{SP}A{SP}ABCDEFGHIJ{x0F}{CR}")},
      {"reduced with a code of the definition: the column doubled",
       page("横枚数=2\n縦枚数=10\nラベル行数=1\nラベル下=0\n") +
           "/PRINTER_CODE\n始め=[18]\n１行=[ESC]\"T\"[n2]\n縮小始=[ESC]\"M\"\n縮小終=[ESC]\"P\"\n/"
           "END\n/LABEL_FORMAT=\n文字=(3,1)縮小[1]\n/END\n/PRINT_DATA\nab\ncd\n/END\n",
       "{x12}{ESC}T20{ESC}M{4*x20}ab{68*x20}cd{ESC}P{CR}" + kBare},
  });
}

// Widths count bytes: あいう is 6, and a cut at 5 would split う, so 4 bytes remain, while ABあ fits in
// 5 exactly. Fixed texts print even when their field is empty, and [NON] prints them with no
// field. The line end that an empty data line leaves in field 1 shows up only between fixed texts;
// the plain item prints nothing.
TEST(PrintSheet, TextsCutAndFixed) {
  run_print_cases({
      {"cut to the label width between characters",
       page("横枚数=1\n縦枚数=10\nラベル行数=2\nラベル下=0\nラベル横幅=5\n") +
           "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(1,2)標準[2]\n/END\n"
           "/PRINT_DATA\nあいう,ABあい\n/END\n",
       kStart + line("あい{CR}") + line("ABあ{CR}")},
      {"fixed texts around an empty field, and a fixed text without a field",
       page("横枚数=1\n縦枚数=10\nラベル行数=2\nラベル下=0\n") +
           "/LABEL_FORMAT=\n文字=(1,1)\"価格\"標準[1]\"円\"\n文字=(3,2)\"TEL\"標準[NON]\n/END\n"
           "/PRINT_DATA\n,x\n/END\n",
       kStart + line("価格円{CR}") + line("{SP}{SP}TEL{CR}")},
      {"an empty data line: field 1 is its line end",
       page("横枚数=1\n縦枚数=10\nラベル行数=2\nラベル下=0\n") +
           "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(1,2)\"<\"標準[1]\">\"\n/END\n"
           "/PRINT_DATA\n\n/END\n",
       kStart + line("") + line("<{CRLF}>{CR}")},
  });
}

// The page position lives on after /END: the next data section goes on down the same page.
TEST(PrintSheet, ThePageGoesOnInTheNextDataSection) {
  const std::string layout = "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n";
  // Each new data section sends the start codes again but no head feed while a page is under way.
  // In the second case three rows are already printed when the page is lowered to two, so the test
  // for a full page must be "at least", not "equal": W is the fourth row and ends it. That later
  // /PAGE_FORMAT names one key, and the others keep their values.
  run_print_cases({
      {"the third row of the page, in the second section, ends it",
       page("横枚数=1\n縦枚数=3\nラベル行数=1\nラベル下=1\n頭送り=1\n") + layout +
           "/PRINT_DATA\nX\n/END\n/PRINT_DATA\nY\nZ\n/END\n",
       kStart + "{CRLF}" + line("X{CR}") + "{CRLF}" + kStart + line("Y{CR}") + "{CRLF}" +
           line("Z{CR}") + "{FF}"},
      {"a page already past a lowered 縦枚数= ends after its next row",
       page("横枚数=1\n縦枚数=6\nラベル行数=1\nラベル下=1\n頭送り=1\n") + layout +
           "/PRINT_DATA\nX\nY\nZ\n/END\n" + page("縦枚数=2\n") + "/PRINT_DATA\nW\nV\n/END\n",
       kStart + "{CRLF}" + line("X{CR}") + "{CRLF}" + line("Y{CR}") + "{CRLF}" + line("Z{CR}") +
           "{CRLF}" + kStart + line("W{CR}") + "{FF}" + "{CRLF}" + line("V{CR}") + "{CRLF}"},
      {"no page end at 縦枚数=0: one head feed only",
       page("横枚数=1\n縦枚数=0\nラベル行数=1\nラベル下=1\n頭送り=1\n") + layout +
           "/PRINT_DATA\nX\nY\nZ\n/END\n",
       kStart + "{CRLF}" + line("X{CR}") + "{CRLF}" + line("Y{CR}") + "{CRLF}" + line("Z{CR}") +
           "{CRLF}"},
      {"ページ送り=2 is not 1: the gap, no form feed",
       page("横枚数=1\n縦枚数=1\nラベル行数=1\nラベル下=1\nページ送り=2\n") + layout +
           "/PRINT_DATA\nX\nY\n/END\n",
       kStart + line("X{CR}") + "{CRLF}" + line("Y{CR}") + "{CRLF}"},
  });
}

// Zero across acts like one: each label fills its row and prints at once.
TEST(PrintSheet, LabelsAcrossAtZeroPrintEachLabelAsARow) {
  run_print_cases({{"横枚数=0",
                    page("横枚数=0\n縦枚数=10\nラベル行数=1\nラベル下=0\n") +
                        "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_DATA\nA\nB\n/END\n",
                    kStart + line("A{CR}") + line("B{CR}")}});
}

// Y, cut off by the end of the file, still counts as a record and shares the row with X. The bytes
// match those of the same data with its final line end.
TEST(PrintSheet, ALastDataLineWithoutItsLineEnd) {
  run_print_cases({{"no line end after the last record",
                    page("横枚数=3\n縦枚数=10\nラベル行数=1\nラベル下=1\n") +
                        "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_DATA\nX\nY",
                    kStart + line("X{34*x20}Y{CR}") + "{CRLF}" + "{ESC}A"}});
}

// The digits under the bars are placed by each value's place in the row's list: an empty value
// first keeps label 1's place, so the second label's digits stand under the second label.
TEST(PrintSheet, AnEmptyBarcodeValueKeepsItsLabelsPlace) {
  Scratch s;
  // The barcode takes field 2, so label 1 has an empty value and label 2 has the twelve digits.
  s.write_def("A.DEF", page("横枚数=2\n縦枚数=10\nラベル行数=1\nラベル下=0\n") +
                           "/LABEL_FORMAT=\nJAN13=(1,1)1x1[2]\n/END\n"
                           "/PRINT_DATA\na,\nb,490123456789\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  std::string printed = s.printer();
  // Just the line of digits is searched for, as the bytes of the bars are not the point here.
  // Label 2 starts 35 columns in; digits at the left edge would mean that the empty value had been
  // dropped from the list and the second had moved up.
  EXPECT_NE(printed.find(sj("{CR}{35*x20}490123456789{CR}")), std::string::npos) << show(printed);
  EXPECT_EQ(printed.find(sj("{CR}490123456789{CR}")), std::string::npos) << show(printed);
}

}  // namespace
