// The preview program: print streams written by hand, rendered to PBM, PNG and PDF files.
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

using namespace std::string_literals;

// A raw PBM read back: its size and its dots.
struct Pbm {
  // Both are counted in dots, so a row's length in bytes has to be derived from the width.
  int width = 0;
  int height = 0;
  // The packed rows from top to bottom, each padded to a whole byte: a width of 630 takes 79
  // bytes, whose last 2 bits are padding.
  std::string bits;
  // Takes the leftmost dot from the top bit of its byte, so x = 9 is bit 0x40 of the row's second
  // byte. Nothing is range-checked: x must lie in 0 to width - 1 and y in 0 to height - 1, since
  // an x in the padding or the next row would still give an answer.
  bool ink(int x, int y) const {
    const size_t stride = static_cast<size_t>((width + 7) / 8);
    return (static_cast<unsigned char>(bits[y * stride + x / 8]) & (0x80 >> (x % 8))) != 0;
  }
  // Draws the dots x0 to x1 - 1 as '#' and '.', so a failed comparison shows the pattern itself.
  std::string row(int y, int x0, int x1) const {
    std::string s;
    for (int x = x0; x < x1; ++x) s += ink(x, y) ? '#' : '.';
    return s;
  }
  // The same picture read downwards, from y0 to y1 - 1. It suits graphics data, where each
  // column's bytes run down the sheet.
  std::string column(int x, int y0, int y1) const {
    std::string s;
    for (int y = y0; y < y1; ++y) s += ink(x, y) ? '#' : '.';
    return s;
  }
};

// Reads the header as text and takes the rest as raw bytes. The checks are EXPECT because ASSERT
// needs a function that returns void, so a bad header is reported and a Pbm may still come back.
Pbm read_pbm(const std::string& bytes) {
  Pbm p;
  std::istringstream in(bytes);
  std::string magic;
  in >> magic >> p.width >> p.height;
  EXPECT_EQ(magic, "P4");
  // Exactly one byte is skipped. Skipping all white space would also eat leading dot bytes that
  // happen to equal a blank or a line end.
  in.get();  // the single blank before the bits
  p.bits = bytes.substr(static_cast<size_t>(in.tellg()));
  // The dots must fill the file to its end: a short sheet or bytes after it both fail here.
  EXPECT_EQ(p.bits.size(), static_cast<size_t>((p.width + 7) / 8) * p.height);
  return p;
}

std::string rep(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

// Usage errors exit with 2, explain themselves on standard error only and leave no file behind.
TEST(MokviewCommandLine, HelpVersionAndUsageErrors) {
  Scratch s;
  RunResult r = s.run_program(mokview(), {"--help"});
  EXPECT_EQ(r.exit_code, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // rest of the help free to change.
  EXPECT_EQ(r.console.rfind("Usage: mokview [OPTION]... FILE\n", 0), 0u);
  r = s.run_program(mokview(), {"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console.rfind("mokview ", 0), 0u);

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "mokview: no input file\n"},
      {{"--colour", "x"}, "mokview: unknown option '--colour'\n"},
      {{"-f", "gif", "x"}, "mokview: unknown format 'gif' (pdf, png or pbm)\n"},
  };
  for (const Case& c : cases) {
    r = s.run_program(mokview(), c.args);
    EXPECT_EQ(r.exit_code, 2);
    // The s suffix makes the second operand a std::string, without which two character pointers
    // would be added.
    EXPECT_EQ(r.errors, c.message + "Try 'mokview --help' for more information.\n"s);
    EXPECT_EQ(r.console, "");
  }
  EXPECT_TRUE(s.files().empty());
}

// A file that cannot be read, rendered or written exits with 1, while naming the input as the
// output counts as a usage error and exits with 2.
TEST(MokviewCommandLine, InputThatCannotBeRendered) {
  Scratch s;
  RunResult r = s.run_program(mokview(), {"missing.prn"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: cannot open missing.prn: No such file or directory\n");

  s.write_raw("empty.prn", "");
  r = s.run_program(mokview(), {"--no-text", "empty.prn"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: empty.prn: nothing to print\n");
  EXPECT_FALSE(s.exists("empty.pdf"));

  s.write_raw("a.prn", "A\r\n");
  r = s.run_program(mokview(), {"--font=nofont.hex", "a.prn"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: cannot read the font nofont.hex: no such file\n");

  r = s.run_program(mokview(), {"-o", "a.prn", "-f", "pdf", "a.prn"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.errors, "mokview: the output a.prn is the input file\n");
  // The refusal has to come before the output is opened for writing, or the input would already be
  // lost.
  EXPECT_EQ(s.read("a.prn"), "A\r\n");

  r = s.run_program(mokview(), {"--no-text", "-o", "no/such/dir/a.pdf", "a.prn"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: cannot write no/such/dir/a.pdf: No such file or directory\n");
}

// Two sheets: a band whose data holds bytes 10 (sent as 13, 10) and 13, a second band 16 rows
// lower, a form feed, and one dot on the second sheet.
const std::string kBands =
    "\x11\x1bT20"
    "\x1bI0004"
    "\xff\xff"
    "\r\n\x00"
    "\x00\r\n"
    "\r\x00"
    "\r"
    "\x1bT16\r\n"
    "\x1bI0001\x01\x00\r"
    "\x0c"
    "\x1bT07\r\n"
    "\x1bI0002\x00\x00\x01\x00\r\n"
    "\x1b"
    "A"s;

// A column is two bytes, the first for rows 0 to 7 and the second for rows 8 to 15, with the
// lowest bit on top. The number after ESC T is the line feed in dot rows, which puts the second
// band at row 16.
TEST(MokviewSheets, BandsAsPbmSheets) {
  Scratch s;
  s.write_raw("job.prn", kBands);
  const RunResult r = s.run_program(mokview(), {"--no-text", "-o", "band.pbm", "job.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  // The sheet number goes in before the extension, and no file has the bare name band.pbm.
  EXPECT_EQ(s.files(), (std::vector<std::string>{"band-1.pbm", "band-2.pbm", "job.prn"}));

  const Pbm one = read_pbm(s.read("band-1.pbm"));
  EXPECT_EQ(one.width, 2176);
  EXPECT_EQ(one.height, 1320);
  EXPECT_EQ(one.column(0, 0, 18), rep('#', 16) + "#.");  // row 16: the second band
  // 10 is binary 1010, so bits 1 and 3 ink rows 1 and 3. Had the 13 sent before it been kept as
  // data, this column and those after it would differ.
  EXPECT_EQ(one.column(1, 0, 17), ".#.#.............");  // data byte 10 in the low byte
  EXPECT_EQ(one.column(2, 0, 17), ".........#.#.....");  // and in the high byte
  // 13 is binary 1101, which inks rows 0, 2 and 3.
  EXPECT_EQ(one.column(3, 0, 17), "#.##.............");  // a lone 13 stays 13
  EXPECT_EQ(one.column(4, 0, 17), rep('.', 17));
  EXPECT_EQ(one.row(16, 0, 4), "#...");

  const Pbm two = read_pbm(s.read("band-2.pbm"));
  // The form feed starts again at row 0, and the feed of 7 puts the lowest bit of the second
  // column at row 7.
  EXPECT_EQ(two.column(1, 0, 9), ".......#.");
  EXPECT_EQ(two.column(0, 0, 9), rep('.', 9));
}

// 100 / 25.4 * 160 is 629.92, rounded to 630 dots, and 50.8 / 25.4 * 120 is exactly 240. With no
// -o, the sheets take their names from the input.
TEST(MokviewSheets, PageSizeInMillimetresAtTheResolutionGivesTheDots) {
  Scratch s;
  s.write_raw("job.prn", kBands);
  const RunResult r = s.run_program(
      mokview(), {"--no-text", "-f", "pbm", "-s", "100x50.8", "-r", "160x120", "job.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  const Pbm one = read_pbm(s.read("job-1.pbm"));
  EXPECT_EQ(one.width, 630);   // 100 mm at 160 per inch
  EXPECT_EQ(one.height, 240);  // 2 inches at 120 per inch
}

TEST(MokviewSheets, PdfAndPngFiles) {
  Scratch s;
  s.write_raw("job.prn", kBands);
  RunResult r = s.run_program(mokview(), {"--no-text", "job.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  const std::string pdf = s.read("job.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  // In points of 1/72 inch, 2176 / 160 * 72 is 979.20 and 1320 / 120 * 72 is 792.00.
  EXPECT_NE(pdf.find("/MediaBox [0 0 979.20 792.00]"), std::string::npos);

  r = s.run_program(mokview(), {"--no-text", "-o", "-", "job.prn"});
  EXPECT_EQ(r.exit_code, 0);
  // Equal bytes from two runs mean that the PDF may hold nothing that varies, such as a time of
  // creation or the output's name.
  EXPECT_EQ(r.console, pdf);

  r = s.run_program(mokview(), {"--no-text", "-v", "-o", "sheet.png", "job.prn"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "mokview: wrote sheet-1.png\nmokview: wrote sheet-2.png\n");
  EXPECT_EQ(s.read("sheet-1.png").substr(0, 8), "\x89PNG\r\n\x1a\n"s);
  // A PNG has 8 signature bytes and a 4-byte length before the type of its first chunk, which must
  // be IHDR.
  EXPECT_EQ(s.read("sheet-2.png").substr(12, 4), "IHDR");
}

// Each font dot is printed two dots wide and one high, so an A takes 16 columns and あ takes 32.
TEST(MokviewSheets, TextWithAGivenFont) {
  Scratch s;
  // A: its top row full; あ: its leftmost and rightmost dot on row 0.
  s.write_raw("t.hex",
              "0041:FF000000000000000000000000000000\n"
              "3042:8001000000000000000000000000000000000000000000000000000000000000\n");
  // The literals are split before each A because A is a hex digit and would otherwise be read as
  // part of the escape before it.
  s.write_raw("t.prn",
              "\x11\x1bT20"
              "AA\r\n\x82\xa0"
              "A\x1bX"
              "A\x1bY\r\n\x1b"
              "A"s);
  const RunResult r = s.run_program(mokview(), {"--font=t.hex", "-f", "pbm", "t.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  const Pbm p = read_pbm(s.read("t-1.pbm"));
  EXPECT_EQ(p.row(0, 0, 34), rep('#', 32) + "..");
  EXPECT_EQ(p.row(1, 0, 34), rep('.', 34));
  // The line feed of 20 leads to row 20: あ has its two end dots doubled in columns 0 to 31, then
  // two A's fill columns 32 to 63.
  EXPECT_EQ(p.row(20, 0, 66), "##" + rep('.', 28) + "##" + rep('#', 32) + "..");
  // Row 36 lies just below the 16 glyph rows. Only the A between ESC X and ESC Y is underlined, in
  // columns 48 to 63.
  EXPECT_EQ(p.row(36, 0, 66), rep('.', 48) + rep('#', 16) + "..");  // the underline
}

// The glyph rows of a code point in a .hex font, as the test reads the file itself.
std::vector<unsigned> hex_glyph(const std::string& font, const std::string& code) {
  // A missing file or code point gives an empty result, which the caller has to check before it
  // indexes the rows.
  std::ifstream in(font);
  std::string line;
  std::vector<unsigned> rows;
  while (std::getline(in, line)) {
    if (line.rfind(code + ":", 0) != 0) continue;
    const std::string digits = line.substr(code.size() + 1);
    // 32 digits make 2 per row, a glyph 8 dots wide; 64 digits make 4 per row, one 16 dots wide.
    const size_t per_row = digits.size() / 16;
    for (size_t r = 0; r < 16; ++r) {
      rows.push_back(
          static_cast<unsigned>(std::stoul(digits.substr(r * per_row, per_row), nullptr, 16)));
    }
    break;
  }
  return rows;
}

// No --font is given, so this checks the font the program picks by itself against the glyphs read
// here. The test is skipped where that font is not installed.
TEST(MokviewSheets, TextWithUnifont) {
  const std::string font = "/usr/share/unifont/unifont_jp.hex";
  struct stat st;
  if (stat(font.c_str(), &st) != 0) GTEST_SKIP() << "no " << font;
  const std::vector<unsigned> a = hex_glyph(font, "0041");
  const std::vector<unsigned> ka = hex_glyph(font, "30AB");  // カ, 83 4A
  ASSERT_EQ(a.size(), 16u);
  ASSERT_EQ(ka.size(), 16u);
  Scratch s;
  s.write_raw("u.prn", "A\x83J\r\n");
  const RunResult r = s.run_program(mokview(), {"-f", "pbm", "u.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  const Pbm p = read_pbm(s.read("u-1.pbm"));
  for (int y = 0; y < 16; ++y) {
    std::string expected;
    // The widths differ, so the leftmost dot is bit 0x80 for the A and bit 0x8000 for カ.
    for (int c = 0; c < 8; ++c) expected += rep(a[y] & (0x80u >> c) ? '#' : '.', 2);
    for (int c = 0; c < 16; ++c) expected += rep(ka[y] & (0x8000u >> c) ? '#' : '.', 2);
    EXPECT_EQ(p.row(y, 0, 48), expected) << "row " << y;
  }
}

// Damaged input is still rendered with exit code 0, and -q silences the warnings. The stream
// announces 10 columns but sends one byte, half a column, so all 10 count as missing.
TEST(MokviewInput, BadStreamsGiveASheetAndWarnings) {
  Scratch s;
  s.write_raw("bad.prn",
              "\x1bZ\x01"
              "A\x1bI0010\xff"s);
  RunResult r = s.run_program(mokview(), {"--no-text", "bad.prn"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors,
            "mokview: warning: 1 unknown escape sequence(s) skipped\n"
            "mokview: warning: 1 unknown control byte(s) skipped\n"
            "mokview: warning: the input ends inside graphics data (10 column(s) missing)\n");
  EXPECT_TRUE(s.exists("bad.pdf"));

  r = s.run_program(mokview(), {"--no-text", "-q", "-o", "quiet.pdf", "bad.prn"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");

  // A column count of 9999 on a sheet 2176 dots wide.
  s.write_raw("wide.prn", "\x1bI9999" + std::string(2 * 9999, '\x01') + "\r\n");
  r = s.run_program(mokview(), {"--no-text", "-f", "pbm", "wide.prn"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(
      r.errors,
      "mokview: warning: print beyond the right edge of the sheet was cut (see --page-size)\n");
  // Every data byte is 1, which inks row 0 in each column, so the print must reach the very last
  // dot before it is cut.
  EXPECT_EQ(read_pbm(s.read("wide-1.pbm")).row(0, 2170, 2176), "######");
}

// The noise comes from a fixed seed, so each run sends the same bytes. Reaching the page limit is
// a warning and not a failure, and exactly three sheets are left.
TEST(MokviewInput, RandomBytesAndThePageLimit) {
  std::string noise(1 << 20, '\0');
  uint32_t state = 99;
  for (char& c : noise) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(state >> 24);
  }
  Scratch s;
  s.write_raw("noise.prn", noise);
  RunResult r = s.run_program(mokview(), {"--max-pages=3", "-o", "n.pbm", "noise.prn"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.errors.find("mokview: warning: stopped after 3 sheets"), std::string::npos);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"n-1.pbm", "n-2.pbm", "n-3.pbm", "noise.prn"}));
}

// The modules of the EAN-13 symbol 4901234567894 (95 modules, most significant bit first), as
// `zint --dump` gives them.
const unsigned char kEan13Modules[] = {0xA2, 0xD3, 0x99, 0x26, 0x84, 0xEA,
                                       0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA};

TEST(MokviewBarcode, ZbarimgReadsTheRenderedBands) {
  struct stat st;
  if (stat("/usr/bin/zbarimg", &st) != 0) GTEST_SKIP() << "no zbarimg";
  // Two bands, one dot column per module, 40 blank columns of quiet zone on each side; every
  // data byte 10 goes out as 13, 10.
  std::string band;
  const int columns = 40 + 95 + 40;
  char head[16];
  // The column count is always four digits, here 0175.
  std::snprintf(head, sizeof head, "\x1bI%04d", columns);
  band += head;
  for (int c = 0; c < columns; ++c) {
    const int m = c - 40;
    // The range test comes first, so the blank columns never index the table. It also leaves out
    // the 96th bit, which is only padding in the 12 bytes.
    const bool bar = m >= 0 && m < 95 && (kEan13Modules[m / 8] & (0x80 >> (m % 8)));
    // Without the s suffix the literal of two zero bytes would become an empty string, and the
    // blank columns would be missing from the data.
    band += bar ? "\xff\xff"s : "\0\0"s;
  }
  // The feed of 12 is less than the 16 rows of a band, so the second overlaps the first by 4 rows
  // and the bars run unbroken for 28 rows.
  band += "\r\x1bT12\r\n";
  Scratch s;
  s.write_raw("ean.prn", "\x11\x1bT20" + band + band + "\x1bT20\r\n\x0c");
  for (const char* name : {"ean.pbm", "ean.png"}) {
    const RunResult r = s.run_program(mokview(), {"--no-text", "-o", name, "ean.prn"});
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    // The insertion point relies on the three-letter stem: ean.pbm becomes ean-1.pbm.
    const std::string sheet = std::string(name).insert(3, "-1");
    const RunResult z = s.run_program("/usr/bin/zbarimg", {"-q", sheet});
    EXPECT_EQ(z.console, "EAN-13:4901234567894\n") << sheet;
  }
}

// Runs a definition through the engine and feeds its printer file to the preview, so both programs
// must agree on the printer's codes.
TEST(MokviewBarcode, ReadsWhatTheEnginePrints) {
  struct stat st;
  if (stat("/usr/bin/zbarimg", &st) != 0) GTEST_SKIP() << "no zbarimg";
  Scratch s;
  s.write_def("T.DEF",
              "/PAGE_FORMAT\n"
              "横枚数=2\n"
              "縦枚数=2\n"
              "ラベル横幅=40\n"
              "ラベル右=4\n"
              "ラベル行数=6\n"
              "/END\n"
              "/LABEL_FORMAT=\n"
              "文字=(1,1)\"品番 \"強調[1]\n"
              "文字=(1,2)横倍下線[2]\n"
              "JAN13=(3,3)2x3[1]\n"
              "/END\n"
              "/PRINT_DATA\n"
              "490000000001,ラベル 一\n"
              "490000000002,ラベル 二\n"
              "/END\n");
  const RunResult job = s.run({"/M", "T.DEF"});
  ASSERT_EQ(job.exit_code, 0) << job.errors;
  ASSERT_FALSE(s.printer().empty());

  // Every byte of the engine's default codes is understood: no warning at all.
  RunResult r = s.run_program(mokview(), {"-o", "all.pdf", "prn.out"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");

  r = s.run_program(mokview(), {"--no-text", "-o", "bars.pbm", "prn.out"});
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  const RunResult z = s.run_program("/usr/bin/zbarimg", {"-q", "--raw", "bars-1.pbm"});
  // The engine adds the check digit: 4 + 9 * 3 + 1 * 3 is 34, and 6 more make 40. Searching the
  // output leaves the order of the two symbols open.
  EXPECT_NE(z.console.find("4900000000016\n"), std::string::npos) << z.console;
  EXPECT_NE(z.console.find("4900000000023\n"), std::string::npos) << z.console;
}

}  // namespace
