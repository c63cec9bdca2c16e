// The symbologies of libzint through the real launcher: the printed stream drawn by mokview and
// read back by independent decoders (zbarimg, dmtxread), the customer barcode's bars against
// zint --dump, the 2-D modules against zint --dump dot by dot, values that are refused or do not
// fit (print run and check), and mokview --verify.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/band_render.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string definition(const std::string& page, const std::string& label,
                       const std::vector<std::string>& records) {
  std::string def =
      "/PAGE_FORMAT\n" + page + "/END\n/LABEL_FORMAT=\n" + label + "/END\n/PRINT_DATA\n";
  for (const std::string& r : records) def += r + "\n";
  return def + "/END\n";
}

// The rows of modules zint --dump gives, `columns` wide (0: as many as there are rows, a square
// symbol): '1' dark, '0' light.
std::vector<std::string> zint_dump(Scratch& s, const std::vector<std::string>& args, int columns) {
  std::vector<std::string> all = args;
  all.push_back("--dump");
  RunResult r = s.run_program("zint", all);
  std::vector<std::string> rows;
  const std::vector<std::string> lines = nonempty_lines_of(r.console);
  if (columns == 0) columns = static_cast<int>(lines.size());
  for (const std::string& line : lines) {
    std::string bits;
    if (line.find(' ') != std::string::npos) {
      std::istringstream hex(line);
      std::string byte;
      while (hex >> byte) {
        const int v = std::stoi(byte, nullptr, 16);
        for (int k = 7; k >= 0; --k) bits += ((v >> k) & 1) ? '1' : '0';
      }
      bits.resize(static_cast<size_t>(columns));
    } else {
      bits = line;
    }
    rows.push_back(bits);
  }
  return rows;
}

class Symbols : public testing::Test {
 protected:
  RunResult print(const std::string& def) {
    s.write_def("A.DEF", def);
    return s.run({"/M", "A.DEF"});
  }
  // The sheets of the printed stream as mokview draws them at 480 dots an inch both ways (each
  // dot 3 x 4 pixels: square modules), the first sheet's file name. Sheets 140 mm long (661 dot
  // rows) hold every case and keep the images small enough to decode quickly.
  std::string draw() {
    s.write_raw("job.prn", s.printer());
    RunResult r = s.run_program(mokview(), {"-q", "-f", "png", "-r", "480", "-s", "345.44x140",
                                            "-o", "job.png", "job.prn"});
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    return "job-1.png";
  }
  std::vector<std::string> zbar(const std::string& png) {
    return nonempty_lines_of(s.run_program("zbarimg", {"--nodbus", "--raw", "-q", png}).console);
  }
  // dmtxread stops after `count` symbols: a search of the whole sheet takes long.
  std::vector<std::string> dmtx(const std::string& png, size_t count) {
    return nonempty_lines_of(
        s.run_program("dmtxread", {"-n", "-N", std::to_string(count), png}).console);
  }
  Scratch s;
};

struct ReadCase {
  const char* name;
  const char* page;
  const char* label;
  std::vector<std::string> records;  // UTF-8, stored as Shift-JIS
  std::vector<std::string> zbar;     // what zbarimg reads (UTF-8)
  // What dmtxread reads: the value's Shift-JIS bytes, after the byte 20 by which dmtxread shows
  // the ECI 20 (Shift-JIS) of a value that is not ASCII.
  std::vector<std::string> dmtx;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class SymbolsRead : public Symbols, public testing::WithParamInterface<ReadCase> {};

TEST_P(SymbolsRead, IndependentDecodersReadTheRecords) {
  if (!have("zbarimg") || !have("dmtxread")) GTEST_SKIP() << "zbar-tools or dmtx-utils missing";
  const ReadCase& c = GetParam();
  RunResult r = print(definition(c.page, c.label, c.records));
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  const std::string png = draw();
  EXPECT_EQ(sorted(zbar(png)), sorted(c.zbar));
  std::vector<std::string> dm;
  for (const std::string& v : c.dmtx) {
    const std::string bytes = to_sjis(v);
    const bool ascii = bytes == v;
    dm.push_back(ascii ? bytes : "\x14" + bytes);
  }
  if (!c.dmtx.empty()) {
    EXPECT_EQ(sorted(dmtx(png, dm.size())), sorted(dm));
  }
}

// A 40-character address, as the shelf and address labels hold them.
const char kAddress[] = "1-2-3 Chiyoda Chiyoda-ku Tokyo 100-0001 JP";

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolsRead,
    testing::Values(
        ReadCase{
            "QrAscii", "横枚数=1\nラベル行数=8\n", "QR=(1,1)3x8[1]\n", {kAddress}, {kAddress}, {}},
        // Kanji mode; zbar turns the Shift-JIS characters into UTF-8 (its table reads 817C as
        // U+2212, not the U+FF0D of CP932, so no full-width hyphen here).
        ReadCase{"QrKanji",
                 "横枚数=1\nラベル行数=6\n",
                 "QR=(1,1)3x6[1]\n",
                 {"東京都千代田区千代田一丁目１番"},
                 {"東京都千代田区千代田一丁目１番"},
                 {}},
        // Half-width katakana in byte mode under ECI 20.
        ReadCase{"QrHalfWidthKana",
                 "横枚数=1\nラベル行数=6\n",
                 "QR=(1,1)3x6[1]\n",
                 {"ｶﾀｶﾅ ﾃｽﾄ 東京"},
                 {"ｶﾀｶﾅ ﾃｽﾄ 東京"},
                 {}},
        // 200 characters: version 9 or so, across many label lines.
        ReadCase{"QrLong",
                 "横枚数=1\nラベル行数=30\nラベル横幅=60\n",
                 "QR=(1,1)4x8[1]\n",
                 {std::string(100, 'A') + std::string(100, '7')},
                 {std::string(100, 'A') + std::string(100, '7')},
                 {}},
        ReadCase{"QrSeveralAcrossTheRow",
                 "横枚数=3\nラベル横幅=20\nラベル行数=6\n",
                 "QR=(2,1)3x6[1]\n",
                 {"LABEL-ONE", "LABEL-TWO", "LABEL-THREE"},
                 {"LABEL-ONE", "LABEL-TWO", "LABEL-THREE"},
                 {}},
        ReadCase{"DataMatrixAsciiAndKanji",
                 "横枚数=2\nラベル横幅=20\nラベル行数=6\n",
                 "DATAMATRIX=(1,1)4x6[1]\n",
                 {"PART-0042-X", "部品番号Ａ１２"},
                 {},
                 {"PART-0042-X", "部品番号Ａ１２"}},
        ReadCase{"Code128",
                 "横枚数=2\nラベル横幅=30\nラベル行数=3\n",
                 "CODE128=(1,1)2x3[1]\n",
                 {"ABC-123 xyz", "Order#42/7"},
                 {"ABC-123 xyz", "Order#42/7"},
                 {}},
        // FNC1 first; a group separator after the lot (variable length) before the date.
        ReadCase{"Gs1128",
                 "横枚数=1\nラベル横幅=60\nラベル行数=3\n",
                 "GS1-128=(1,1)2x3[1]\n",
                 {"(01)04901234567894(10)LOT1(17)271231"},
                 {"0104901234567894"
                  "10LOT1\x1d"
                  "17271231"},
                 {}},
        // 13 digits: the check digit by hand (weights 3,1,3,... from the right): 4*3+9+8*3+7+6*3+5
        // +4*3+3+2*3+1+0*3+9+4*3 = 118, so 2. A 14th digit given is replaced the same way:
        // 1*3+9+8*3+7+6*3+5+4*3+3+2*3+1+0*3+5+4*3 = 105, so 5.
        ReadCase{"Itf14",
                 "横枚数=2\nラベル横幅=40\nラベル行数=3\n",
                 "ITF=(1,1)2x3[1]\n",
                 {"4901234567894", "45012345678910"},
                 {"49012345678942", "45012345678915"},
                 {}},
        // Old and new symbols on one label.
        ReadCase{
            "OldAndNewOnOneLabel",
            "横枚数=1\nラベル横幅=60\nラベル行数=6\n",
            "JAN13=(1,1)2x2[1]\nQR=(20,1)3x6[2]\nCODE39=(1,4)1x2[3]\nDATAMATRIX=(40,1)4x4[2]\n",
            {"490123456789,棚番Ａ３,TAG1"},
            {"4901234567894", "棚番Ａ３", "TAG1"},
            {"棚番Ａ３"}}));

// Module rows of a matrix symbol are 3/4 of the module width high, rounded row by row, and the
// bands of the label lines join: every dot of the printed QR Code is the module zint's own dump
// has there (quiet zone of 4 included), for module widths whose 3M/4 is and is not whole.
TEST_F(Symbols, QrModulesAreZintsDotForDot) {
  if (!have("zint")) GTEST_SKIP() << "zint is not installed";
  for (int module : {2, 3, 4, 5}) {
    SCOPED_TRACE(module);
    Scratch fresh;
    const std::string value = "MOK-2-D";
    fresh.write_def("A.DEF", definition("横枚数=1\nラベル行数=8\n左空き=1\n",
                                        "QR=(2,1)" + std::to_string(module) + "x8[1]\n", {value}));
    ASSERT_EQ(fresh.run({"/M", "A.DEF"}).exit_code, 0);
    const BandImage image = render_bands(fresh.printer());
    const std::vector<std::string> rows =
        zint_dump(fresh, {"-b", "58", "--secure=2", "--fullmultibyte", "-d", value}, 0);
    ASSERT_FALSE(rows.empty());
    const int size = static_cast<int>(rows.size()) + 8;
    // Left margin 1 and column 2: the quiet zone starts at character column 2, dot 32.
    const int x0 = 32;
    for (int r = 0; r < size; ++r) {
      const int top = r * 3 * module / 4;
      const int bottom = (r + 1) * 3 * module / 4;
      for (int c = 0; c < size; ++c) {
        const bool dark = r >= 4 && c >= 4 && r < size - 4 && c < size - 4 &&
                          rows[static_cast<size_t>(r - 4)][static_cast<size_t>(c - 4)] == '1';
        for (int y = top; y < bottom; ++y) {
          for (int x = x0 + c * module; x < x0 + (c + 1) * module; ++x)
            ASSERT_EQ(image.at(x, y), dark)
                << "module " << r << "," << c << " dot " << x << "," << y;
        }
      }
    }
    // Nothing below the symbol.
    for (int x = 0; x < image.width; ++x) EXPECT_FALSE(image.at(x, size * 3 * module / 4));
  }
}

// The customer barcode: the same bars as zint --dump, bar by bar (ascender, descender, both or
// the tracker alone), a bar one module wide with one module of space.
TEST_F(Symbols, CustomerBarcodeBarsAreZints) {
  if (!have("zint")) GTEST_SKIP() << "zint is not installed";
  struct Case {
    const char* value;
    int module;
  };
  for (const Case& c :
       {Case{"15400233-16-4-205", 2}, Case{"1000001", 3}, Case{"6500012-3-2B", 2}}) {
    SCOPED_TRACE(c.value);
    Scratch fresh;
    fresh.write_def("A.DEF",
                    definition("横枚数=1\nラベル横幅=60\nラベル行数=2\n",
                               "カスタマ=(1,1)" + std::to_string(c.module) + "x1[1]\n", {c.value}));
    RunResult r = fresh.run({"/M", "A.DEF"});
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    const BandImage image = render_bands(fresh.printer());
    const std::vector<std::string> rows = zint_dump(fresh, {"-b", "76", "-d", c.value}, 133);
    ASSERT_EQ(rows.size(), 3u);
    // The expected bars from zint: a column with the tracker set is a bar.
    std::string expected;
    for (size_t x = 0; x < rows[1].size(); ++x) {
      if (rows[1][x] != '1') continue;
      const bool up = rows[0][x] == '1';
      const bool down = rows[2][x] == '1';
      expected += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    }
    // The printed bars: quiet zone of 5 modules, then a bar every 2 modules; one label line of
    // 20 dots in three rows of 6, 7 and 7 dots.
    std::string printed;
    for (int b = 0; b < 67; ++b) {
      const int x = (5 + 2 * b) * c.module;
      EXPECT_FALSE(image.at(x - 1, 10)) << "space before bar " << b;
      const bool up = image.at(x, 0);
      const bool middle = image.at(x, 6) && image.at(x, 12) && image.at(x + c.module - 1, 9);
      const bool down = image.at(x, 19);
      printed += !middle ? '?' : up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    }
    EXPECT_EQ(printed, expected);
  }
}

struct LeftOutCase {
  const char* name;
  const char* page;
  const char* label;
  const char* bad;   // the record whose symbol is left out (line 12 of the file)
  const char* good;  // a record that prints (line 13)
  const char* why;   // the reason the line on standard error and the check give
  const char* read;  // what zbarimg reads of the good record ("" nothing: no symbol it knows)
};

void PrintTo(const LeftOutCase& c, std::ostream* os) {
  *os << c.name;
}

class SymbolsLeftOut : public Symbols, public testing::WithParamInterface<LeftOutCase> {};

// The page format takes lines 1 to 2 + keys, the label format two more: the records are on lines
// 12 and 13 of these files (the page has 7 key lines).
std::string left_out_file(const LeftOutCase& c) {
  return definition(c.page, c.label, {c.bad, c.good});
}

TEST_P(SymbolsLeftOut, PrintRunLeavesTheSymbolOutSaysWhyAndFails) {
  const LeftOutCase& c = GetParam();
  RunResult r = print(left_out_file(c));
  EXPECT_EQ(r.exit_code, 1);
  const std::string word = std::string(c.label).substr(0, std::string(c.label).find('('));
  EXPECT_EQ(r.errors, sj("A.DEF:12: " + word + " value \"" + c.bad + "\" (field 1): " + c.why +
                         ": the label is printed without it\n"));
  if (!have("zbarimg")) return;
  const std::vector<std::string> read = zbar(draw());
  if (c.read[0] == 0) {
    EXPECT_TRUE(read.empty());
  } else {
    EXPECT_EQ(read, std::vector<std::string>{c.read});
  }
}

TEST_P(SymbolsLeftOut, CheckReportsItAtTheRecordsLine) {
  const LeftOutCase& c = GetParam();
  s.write_def("A.DEF", left_out_file(c));
  RunResult r = s.run({"--check", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  const std::string word = std::string(c.label).substr(0, std::string(c.label).find('('));
  EXPECT_EQ(r.console, sj("A.DEF:12: " + word + " value \"" + c.bad + "\" (field 1): " + c.why +
                          ": the label is printed without it\n"));
}

// Seven page lines: /PAGE_FORMAT, five keys, /END; the label format three lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolsLeftOut,
    testing::Values(
        LeftOutCase{"ItfLetters", "横枚数=1\nラベル横幅=40\nラベル行数=3\n縦枚数=4\nラベル下=0\n",
                    "ITF=(1,1)2x3[1]\n", "49012345ABCDE", "4901234567894",
                    "ITF-14 takes 13 or 14 digits", "49012345678942"},
        // 04901234567890: the GTIN's check digit is 4.
        LeftOutCase{"Gs1WrongCheckDigit",
                    "横枚数=1\nラベル横幅=60\nラベル行数=3\n縦枚数=4\nラベル下=0\n",
                    "GS1-128=(1,1)2x3[1]\n", "(01)04901234567890", "(01)04901234567894",
                    "wrong check digit in a GS1 element", "0104901234567894"},
        LeftOutCase{"Gs1UnknownAi", "横枚数=1\nラベル横幅=60\nラベル行数=3\n縦枚数=4\nラベル下=0\n",
                    "GS1-128=(1,1)2x3[1]\n", "(99999)12", "(10)LOT1", "unknown GS1 AI", "10LOT1"},
        LeftOutCase{"Code128Kanji", "横枚数=1\nラベル横幅=40\nラベル行数=3\n縦枚数=4\nラベル下=0\n",
                    "CODE128=(1,1)2x3[1]\n", "品番12", "ABC12",
                    "Code 128 holds ASCII characters only", "ABC12"},
        // 26 letters take version 2: 25 modules and 8 of quiet zone at 5 dots, 33 * 15 / 4 = 123
        // dot rows, more than 6 lines of 20; "OK" (version 1) takes 29 * 15 / 4 = 108.
        LeftOutCase{"QrTallerThanItsLines",
                    "横枚数=1\nラベル横幅=40\nラベル行数=6\n縦枚数=4\nラベル下=0\n",
                    "QR=(1,1)5x6[1]\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "OK",
                    "symbol of 123 dot rows taller than its 6 label lines (120 dot rows)", "OK"},
        // 10 columns are 160 dots: 38 characters of the alphanumeric set take version 2, 25 modules
        // and 8 of quiet zone at 5 dots: 165.
        LeftOutCase{"QrWiderThanItsLabel",
                    "横枚数=1\nラベル横幅=10\nラベル行数=8\n縦枚数=4\nラベル下=0\n",
                    "QR=(1,1)5x8[1]\n", "HTTPS://EXAMPLE.COM/A/LONGER/PATH/2026", "OK",
                    "symbol of 165 dots wider than its label (160 dots from its column)", "OK"},
        LeftOutCase{"CustomerWithoutPostalCode",
                    "横枚数=1\nラベル横幅=60\nラベル行数=3\n縦枚数=4\nラベル下=0\n",
                    "カスタマ=(1,1)2x1[1]\n", "154-0023", "1540023",
                    "customer barcode starts with the 7 postal code digits", ""}));

// A row's values share a slot line of 408 bytes: three of 150 do not fit, and the third label is
// printed without its symbol rather than with a cut value (records on lines 11 to 13).
TEST_F(Symbols, AValueBeyondTheRowsSlotLineIsLeftOutAndReported) {
  const std::string a(150, 'A'), b(150, 'B'), c(150, 'C');
  RunResult r = print(definition("横枚数=3\nラベル横幅=44\nラベル右=1\nラベル行数=20\n",
                                 "QR=(1,1)2x20[1]\n", {a, b, c}));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "A.DEF:13: QR= value \"" + c +
                          "\" (field 1): the values of the row's labels exceed the 408 bytes of a "
                          "slot line: the label is printed without it\n");
  if (!have("zbarimg")) return;
  EXPECT_EQ(sorted(zbar(draw())), sorted({a, b}));
}

// A good job checks clean and reads back whole.
TEST_F(Symbols, GoodValuesGiveNoFindingAndVerifyReadsEverySymbol) {
  s.write_def(
      "A.DEF",
      definition("横枚数=2\nラベル横幅=40\nラベル行数=12\n",
                 "GS1-128=(1,1)2x3[1]\nITF=(1,4)2x3[2]\nQR=(1,7)3x6[3]\nカスタマ=(20,7)2x1[4]\n",
                 {"(01)04901234567894(17)271231(10)LOT1,4901234567894,東京都,1540023",
                  "(01)04901234567894(10)AB(17)271231,1234567890123,OK,6500012-3-2B"}));
  RunResult check = s.run({"--check", "A.DEF"});
  EXPECT_EQ(check.console, "");
  EXPECT_EQ(check.exit_code, 0);
  ASSERT_EQ(s.run({"/M", "A.DEF"}).exit_code, 0);
  s.write_raw("job.prn", s.printer());
  RunResult v = s.run_program(mokview(), {"--verify", "job.prn"});
  EXPECT_EQ(v.exit_code, 0) << v.console << v.errors;
  // Each line names the sheet, the place, the symbology and the text read. The place is the
  // first ink: past a quiet zone of 10 modules of 2 dots (GS1-128, ITF-14: dot 20, column 2),
  // 4 modules of 3 dots across and 9 rows down (QR Code), 5 of 2 dots (customer barcode); the
  // second label starts at column 43 (width 40, gap 2).
  EXPECT_EQ(sorted(lines_of(v.console)),
            sorted({"sheet 1, column 2, row 1: GS1-128: 01049012345678941727123110LOT1",
                    "sheet 1, column 44, row 1: GS1-128: 010490123456789410AB<GS>17271231",
                    "sheet 1, column 2, row 61: ITF: 49012345678942",
                    "sheet 1, column 44, row 61: ITF: 12345678901231",
                    "sheet 1, column 1, row 130: QR: 東京都", "sheet 1, column 43, row 130: QR: OK",
                    "sheet 1, column 20, row 121: Customer: 1540023",
                    "sheet 1, column 62, row 121: Customer: 6500012-3-2B"}));
}

// JAN13= of 10 letters prints stripes (10 bytes of 11001100: 78 dots to the last bar, 4 dots high
// above the text line): --verify names the region it cannot read and ends with 1. The second
// label starts at column 36 (width 33, gap 2).
TEST_F(Symbols, VerifyNamesARegionThatReadsAsNothing) {
  s.write_def("A.DEF", definition("横枚数=2\nラベル行数=1\n", "JAN13=(1,1)1x1[1]\n",
                                  {"490123456789", "ABCDEFGHIJ"}));
  ASSERT_EQ(s.run({"/M", "A.DEF"}).exit_code, 0);
  s.write_raw("job.prn", s.printer());
  RunResult v = s.run_program(mokview(), {"--verify", "job.prn"});
  EXPECT_EQ(v.exit_code, 1);
  EXPECT_EQ(lines_of(v.console),
            (std::vector<std::string>{"sheet 1, column 1, row 1: EAN-13: 4901234567894",
                                      "sheet 1, column 36, row 1: nothing read (78 x 4 dots)"}));
}

// The examples of the new symbols check clean and read back whole: GS1 element strings with the
// AIs' parentheses dropped, ITF-14 with its check digit (1490123456789: 9*3+8+7*3+6+5*3+4+3*3+2
// +1*3+0+9*3+4+1*3 = 129, so 1), the QR Codes' field 3.
TEST_F(Symbols, ExamplesCheckCleanAndReadBack) {
  struct Example {
    const char* name;
    std::vector<std::string> read;
  };
  const Example examples[] = {
      {"carton",
       {"GS1-128: 01149012345678911727123110LOT42", "GS1-128: 01049012345678941727063010B-0917",
        "ITF: 14901234567891", "ITF: 04901234567894"}},
      {"shelf_qr",
       {"QR: 東京第一倉庫 棚A-12 3段目 六角ボルト M6×20 (100本入)",
        "QR: 東京第一倉庫 棚A-12 4段目 平ワッシャー M6 ﾕﾆｸﾛﾒｯｷ",
        "QR: 東京第一倉庫 棚B-03 1段目 蝶ナット M8 ｽﾃﾝﾚｽ"}}};
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    Scratch fresh;
    const std::string def = std::string(e.name) + ".def";
    ASSERT_EQ(
        std::system(
            ("cp '" + source_dir() + "/examples/" + def + "' '" + fresh.dir() + "/'").c_str()),
        0);
    RunResult check = fresh.run({"--check", def});
    EXPECT_EQ(check.console, "");
    EXPECT_EQ(check.exit_code, 0);
    ASSERT_EQ(fresh.run({"/M", def}).exit_code, 0);
    fresh.write_raw("job.prn", fresh.printer());
    RunResult v = fresh.run_program(mokview(), {"--verify", "job.prn"});
    EXPECT_EQ(v.exit_code, 0);
    std::vector<std::string> read;
    for (const std::string& line : lines_of(v.console))
      read.push_back(line.substr(line.find(": ") + 2));
    EXPECT_EQ(sorted(read), sorted(e.read));
  }
}

TEST_F(Symbols, VerifyEndsWithTwoOnAStreamItCannotRead) {
  RunResult missing = s.run_program(mokview(), {"--verify", "none.prn"});
  EXPECT_EQ(missing.exit_code, 2);
  // Cut inside graphics data: ESC I announces 100 columns, 3 bytes follow.
  s.write_raw("cut.prn", std::string("\x1bI0100\xff\xff\xff", 9));
  EXPECT_EQ(s.run_program(mokview(), {"--verify", "cut.prn"}).exit_code, 2);
}

}  // namespace
