// Barcodes through the real launcher: the printed graphics bands, rendered to an image and read
// back by an independent decoder (zbarimg), and the exact bytes of simple bands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/band_render.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

bool have_zbarimg() {
  return std::system("command -v zbarimg >/dev/null 2>&1") == 0;
}

// A definition file: page keys, one label format, the records.
std::string definition(const std::string& page, const std::string& label,
                       const std::vector<std::string>& records) {
  std::string def =
      "/PAGE_FORMAT\n" + page + "/END\n/LABEL_FORMAT=\n" + label + "/END\n/PRINT_DATA\n";
  for (const std::string& r : records) def += r + "\n";
  return def + "/END\n";
}

class BarcodePrint : public testing::Test {
 protected:
  // Prints the definition file without the start prompt; returns the printer's bytes.
  std::string print(const std::string& def) {
    s.write_def("A.DEF", def);
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    return s.printer();
  }

  // The values zbarimg reads in the image of the stream, or in the dot columns [from, to) only.
  std::vector<std::string> decode(const BandImage& image, int from = 0, int to = -1) {
    BandImage part = image;
    if (to >= 0) {
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          if (x < from || x >= to) part.dots[y * part.width + x] = 0;
        }
      }
    }
    std::string name = "bands" + std::to_string(images_++) + ".pnm";
    EXPECT_TRUE(write_pnm(part, s.path(name), 2, 4, 40));
    RunResult r = s.run_program("zbarimg", {"--nodbus", "--raw", "-q", name});
    return nonempty_lines_of(r.console);
  }

  Scratch s;
  int images_ = 0;
};

struct DecodeCase {
  const char* name;
  const char* page;   // page keys
  const char* label;  // label format lines
  std::vector<std::string> records;
  std::vector<std::string> decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class BarcodeDecode : public BarcodePrint, public testing::WithParamInterface<DecodeCase> {};

TEST_P(BarcodeDecode, ZbarReadsTheRecords) {
  if (!have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
  const DecodeCase& c = GetParam();
  std::string printed = print(definition(c.page, c.label, c.records));
  BandImage image = render_bands(printed);
  ASSERT_GT(image.bands, 0);
  EXPECT_EQ(sorted(decode(image)), sorted(c.decoded));
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, BarcodeDecode,
    testing::Values(DecodeCase{"Ean13FromTwelveAndThirteenDigits",
                               "横枚数=3\nラベル行数=1\n",
                               "JAN13=(1,1)1x1[1]\n",
                               {"490123456789", "4006381333931", "978030640615"},
                               {"4901234567894", "4006381333931", "9780306406157"}},
                    // A wrong check digit in the data is replaced by the right one.
                    DecodeCase{"Ean13WrongCheckDigit",
                               "横枚数=1\nラベル行数=1\n",
                               "JAN13=(3,1)1x1[1]\n",
                               {"4901234567890"},
                               {"4901234567894"}},
                    DecodeCase{"Ean8",
                               "横枚数=2\nラベル行数=1\n",
                               "JAN8=(1,1)1x1[1]\n",
                               {"49123456", "96385074"},
                               {"49123456", "96385074"}},
                    DecodeCase{"Codabar",
                               "横枚数=2\nラベル行数=1\n",
                               "NW7=(1,1)1x1[1]\n",
                               {"12345", "0987-6543"},
                               {"A12345A", "A0987-6543A"}},
                    // A data line writes % as \%.
                    DecodeCase{"Code39",
                               "横枚数=3\nラベル行数=1\n",
                               "CODE39=(1,1)1x1[1]\n",
                               {"ABC-123", "mok 42", "$/+\\%."},
                               {"ABC-123", "MOK 42", "$/+%."}},
                    DecodeCase{"Centred",
                               "横枚数=2\nラベル行数=1\n",
                               "JAN13=(c,1)1x1[1]\n",
                               {"490123456789", "49123456"},
                               {"4901234567894", "49123456"}},
                    DecodeCase{"Magnified2",
                               "横枚数=3\nラベル行数=1\n",
                               "JAN13=(1,1)2x1[1]\n",
                               {"490123456789", "49123456", "400638133393"},
                               {"4901234567894", "49123456", "4006381333931"}},
                    DecodeCase{"Magnified3",
                               "横枚数=2\nラベル行数=1\n",
                               "JAN13=(1,1)3x1[1]\n",
                               {"490123456789", "49123456"},
                               {"4901234567894", "49123456"}},
                    DecodeCase{"Code39Magnified3",
                               "横枚数=1\nラベル行数=1\n",
                               "CODE39=(1,1)3x1[1]\n",
                               {"TAG1"},
                               {"TAG1"}},
                    DecodeCase{"CodabarMagnified2",
                               "横枚数=2\nラベル行数=1\n",
                               "NW7=(1,1)2x1[1]\n",
                               {"314159", "2718"},
                               {"A314159A", "A2718A"}},
                    DecodeCase{"ThreeLabelLines",
                               "横枚数=2\nラベル行数=3\n",
                               "JAN13=(1,1)1x3[1]\n",
                               {"490123456789", "49123456"},
                               {"4901234567894", "49123456"}},
                    DecodeCase{"ThreeLabelLinesWithoutText",
                               "横枚数=1\nラベル行数=4\n",
                               "CODE39=(2,2)1x3[1]\"-\"\n",
                               {"LINE3"},
                               {"LINE3"}},
                    DecodeCase{"TwoBarcodesOnOneLine",
                               "横枚数=1\nラベル行数=1\n",
                               "JAN13=(1,1)1x1[1]\nJAN8=(20,1)1x1[2]\n",
                               {"490123456789,49123456"},
                               {"4901234567894", "49123456"}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST_F(BarcodePrint, FourLabelsInARowDecodeInTheirOrder) {
  if (!have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
  const std::vector<std::string> records = {"490123456789", "400638133393", "978030640615",
                                            "123456789012"};
  const std::vector<std::string> values = {"4901234567894", "4006381333931", "9780306406157",
                                           "1234567890128"};
  std::string printed =
      print(definition("横枚数=4\nラベル行数=2\n左空き=1\n", "JAN13=(4,2)1x1[1]\n", records));
  BandImage image = render_bands(printed);
  EXPECT_EQ(sorted(decode(image)), sorted(values));
  // Label v covers the character columns from M + (W + R) * v, 16 dots a column.
  for (int v = 0; v < 4; ++v) {
    int from = (1 + 35 * v) * 16;
    EXPECT_EQ(decode(image, from, from + 35 * 16), std::vector<std::string>{values[v]})
        << "label " << v;
  }
}

TEST_F(BarcodePrint, TwoRowsOfLabels) {
  if (!have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
  std::string printed = print(
      definition("横枚数=2\nラベル行数=2\n", "CODE39=(1,1)1x2[1]\n", {"ROW1A", "ROW1B", "ROW2A"}));
  EXPECT_EQ(sorted(decode(render_bands(printed))),
            sorted(std::vector<std::string>{"ROW1A", "ROW1B", "ROW2A"}));
}

// The data bytes of a band: two mask bytes for each bar module, two zero bytes for a space.
std::string band_data(const std::vector<unsigned char>& pattern, int low, int high) {
  std::string s;
  for (unsigned char b : pattern) {
    for (int bit = 7; bit >= 0; --bit) {
      bool bar = (b >> bit) & 1;
      s += static_cast<char>(bar ? low : 0);
      s += static_cast<char>(bar ? high : 0);
    }
  }
  return s;
}

TEST_F(BarcodePrint, Ean8BandsWithoutText) {
  std::string printed = print(
      definition("横枚数=1\nラベル行数=1\nラベル下=0\n", "JAN8=(1,1)1x1[1]\"-\"\n", {"49123456"}));
  const std::vector<unsigned char> ean8 = {0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0};
  // Start codes; band 0 full height, feed 12; band 1 eight dots, feed 8; the line pitch again.
  std::string expected = sj("{x11}{ESC}T20") + sj("{ESC}I0072") + band_data(ean8, 255, 255) +
                         sj("{CR}{ESC}T12{CRLF}{ESC}I0072") + band_data(ean8, 255, 0) +
                         sj("{CR}{ESC}T08{CRLF}{ESC}T20");
  EXPECT_BYTES(printed, expected);
}

TEST_F(BarcodePrint, Ean13WithItsTextLine) {
  std::string printed = print(
      definition("横枚数=1\nラベル行数=1\nラベル下=0\n", "JAN13=(2,1)1x1[1]\n", {"490123456789"}));
  std::vector<unsigned char> ean13 = {0,    0,    0xA2, 0xD3, 0x99, 0x26, 0x84,
                                      0xEA, 0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA};
  // Band 0: the top 4 dots, feed 4; band 1: empty columns, the text line, feed 16.
  std::string expected = sj("{x11}{ESC}T20") + sj("{ESC}I0112") + band_data(ean13, 15, 0) +
                         sj("{CR}{ESC}T04{CRLF}{ESC}I0112") + band_data(ean13, 0, 0) +
                         sj("{CR} 490123456789{CR}{ESC}T16{CRLF}{ESC}T20");
  EXPECT_BYTES(printed, expected);
}

struct BandCase {
  const char* name;
  const char* page;   // page keys
  const char* label;  // label format lines
  const char* record;
  std::string expected;  // the printer's bytes after the start code {x11} and the line pitch
};

void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<unsigned char> kEan8 = {0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0};
const std::vector<unsigned char> kEan13 = {0xA2, 0xD3, 0x99, 0x26, 0x84, 0xEA,
                                           0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA};

std::vector<unsigned char> after(int zeros, const std::vector<unsigned char>& bars) {
  std::vector<unsigned char> v(static_cast<size_t>(zeros), 0);
  v.insert(v.end(), bars.begin(), bars.end());
  return v;
}

// A role 4 label line of L = 20: the top 4 dots, then empty columns and the text line.
std::string with_text(const char* head, const std::vector<unsigned char>& bars, const char* text) {
  return sj(head) + band_data(bars, 15, 0) + sj("{CR}{ESC}T04{CRLF}") + sj(head) +
         band_data(bars, 0, 0) + sj("{CR}") + sj(text) + sj("{CR}{ESC}T16{CRLF}{ESC}T20");
}

class BarcodeBands : public BarcodePrint, public testing::WithParamInterface<BandCase> {};

TEST_P(BarcodeBands, PrinterBytes) {
  const BandCase& c = GetParam();
  EXPECT_BYTES(
      print(definition(std::string(c.page) + "横枚数=1\nラベル下=0\n", c.label, {c.record})),
      sj("{x11}") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BarcodeBands,
    testing::Values(
        // a12a from byte 2: 7 bytes, 72 dot columns; the text shows the start and stop characters.
        BandCase{"CodabarWithText", "ラベル行数=1\n", "NW7=(2,1)1x1[1]\n", "12",
                 sj("{ESC}T20") + with_text("{ESC}I0072",
                                            after(2, {0xB8, 0x8A, 0xB8, 0xA8, 0xBA, 0xE2, 0x20}),
                                            " a12a")},
        // The bars and the text line are upper-cased.
        BandCase{
            "Code39WithText", "ラベル行数=1\n", "CODE39=(1,1)1x1[1]\n", "a1",
            sj("{ESC}T20") +
                with_text("{ESC}I0064", {0x8B, 0xBA, 0xEA, 0x2E, 0xE8, 0xAE, 0x8B, 0xBA}, "*A1*")},
        // Centred on a label 33 wide: (33 - 12 / 2) / 2 = 13 characters, byte 26; no text line.
        BandCase{"CentredJan13", "ラベル行数=1\n", "JAN13=(c,1)1x1[1]\"-\"\n", "490123456789",
                 sj("{ESC}T20{ESC}I0304") + band_data(after(26, kEan13), 255, 255) +
                     sj("{CR}{ESC}T12{CRLF}{ESC}I0304") + band_data(after(26, kEan13), 255, 0) +
                     sj("{CR}{ESC}T08{CRLF}{ESC}T20")},
        // Three label lines: twice full height and 4 dots into the next line, then the text.
        BandCase{"ThreeLinesWithText", "ラベル行数=3\n", "JAN8=(1,1)1x3[1]\n", "49123456",
                 [] {
                   std::string role3 = sj("{ESC}I0072") + band_data(kEan8, 255, 255) +
                                       sj("{CR}{ESC}T12{CRLF}{ESC}I0072") +
                                       band_data(kEan8, 255, 15) + sj("{CR}{ESC}T08{CRLF}{ESC}T20");
                   return sj("{ESC}T20") + role3 + role3 +
                          with_text("{ESC}I0072", kEan8, "49123456");
                 }()},
        // A pitch of 14: the first band would feed 14 - 16; it feeds 0 and the text line 14.
        BandCase{"Pitch14WithText", "１行=14\nラベル行数=1\n", "JAN8=(1,1)1x1[1]\n", "49123456",
                 sj("{ESC}T14{ESC}I0072") + band_data(kEan8, 0, 0) +
                     sj("{CR}{ESC}T00{CRLF}{ESC}I0072") + band_data(kEan8, 0, 0) +
                     sj("{CR}49123456{CR}{ESC}T14{CRLF}{ESC}T14")},
        // A pitch of 10 leaves no room for the text line: its one band feeds 16.
        BandCase{"Pitch10WithText", "１行=10\nラベル行数=1\n", "JAN8=(1,1)1x1[1]\n", "49123456",
                 sj("{ESC}T10{ESC}I0072") + band_data(kEan8, 0, 0) +
                     sj("{CR}49123456{CR}{ESC}T16{CRLF}{ESC}T10")},
        // Without a size word: no magnification, no line role, no text line.
        BandCase{"WithoutSizeWord", "ラベル行数=1\n", "JAN8=(1,1)[1]\n", "49123456",
                 sj("{ESC}T20{ESC}I0072") + band_data(kEan8, 255, 255) +
                     sj("{CR}{ESC}T12{CRLF}{ESC}I0072") + band_data(kEan8, 255, 0) +
                     sj("{CR}{ESC}T08{CRLF}{ESC}T20")},
        // An empty field: the start and stop characters alone.
        BandCase{"Code39EmptyField", "ラベル行数=1\n", "CODE39=(1,1)1x1[1]\n", ",",
                 sj("{ESC}T20") + with_text("{ESC}I0032", {0x8B, 0xBA, 0x8B, 0xBA}, "**")}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// The page image in expanded memory or not, and the stored label format lines too or not: the
// same bytes.
TEST_F(BarcodePrint, SameBytesWithAnyExpandedMemory) {
  s.write_def("A.DEF", definition("横枚数=2\nラベル行数=1\nラベル下=0\nラベル横幅=10\nラベル右=0\n",
                                  "JAN8=(1,1)1x1[1]\"-\"\n", {"49123456", "49123456"}));
  const std::vector<unsigned char> bars = [] {
    std::vector<unsigned char> two = after(20, kEan8);
    std::copy(kEan8.begin(), kEan8.end(), two.begin());
    return two;
  }();
  const std::string expected = sj("{x11}{ESC}T20{ESC}I0232") + band_data(bars, 255, 255) +
                               sj("{CR}{ESC}T12{CRLF}{ESC}I0232") + band_data(bars, 255, 0) +
                               sj("{CR}{ESC}T08{CRLF}{ESC}T20");
  for (const char* pages : {"", "4", "8", "0"}) {
    std::remove(s.path("prn.out").c_str());
    RunResult r = s.run({"/M", "A.DEF"}, "", {{"MOK_EMS_PAGES", pages}});
    EXPECT_EQ(r.exit_code, 0) << pages << r.errors;
    SCOPED_TRACE(std::string("MOK_EMS_PAGES=") + pages);
    EXPECT_BYTES(s.printer(), expected);
  }
}

TEST_F(BarcodePrint, WithoutGraphicsCodeBarcodeLinesAreFedLikeText) {
  std::string printed = print(
      "/PRINTER_CODE\n" + std::string("１行=[ESC]\"T\"[n2]\n") + "/END\n" +
      definition("横枚数=1\nラベル行数=1\nラベル下=0\n", "JAN13=(1,1)1x1[1]\n", {"490123456789"}));
  EXPECT_BYTES(printed, sj("{ESC}T20{ESC}T20{CRLF}"));
}

}  // namespace
