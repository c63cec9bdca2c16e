// Printed bytes of small whole runs that cross areas: port names from the page format and the
// command line, reduced text under the default and the special codes, Code 39 and Codabar with
// their text lines, Shift-JIS records, and a record longer than one read.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

const char kStart[] = "{x11}{ESC}T20";
const char kGap[] = "{CRLF}{CRLF}{CRLF}";
const char kOneAcross[] = "/PAGE_FORMAT\n横枚数=1\nラベル行数=1\n/END\n";

// Band data: per module the two mask bytes for a bar, zero bytes for a space.
std::string band(const std::string& pattern, unsigned char low, unsigned char high) {
  std::string out;
  for (unsigned char byte : pattern) {
    for (int bit = 7; bit >= 0; --bit) {
      bool bar = (byte >> bit) & 1;
      out += static_cast<char>(bar ? low : 0);
      out += static_cast<char>(bar ? high : 0);
    }
  }
  return out;
}

// The port named by the page format keeps its leading blank until a data section starts; a
// port that is a file is emptied at each opening.
TEST(ScenarioPrintDetails, PortNamesFromThePageFormatAndTheCommandLine) {
  const std::string def =
      "/PAGE_FORMAT\n"
      "横枚数=1\n"
      "ラベル行数=1\n"
      "ポート= OUT.TXT\n"
      "/END\n"
      "/PRINT_MSG\n"
      "one\n"
      "/END\n"
      "/PRINT_MSG\n"
      "two\n"
      "/END\n"
      "/PRINT_DATA\n"
      "rec\n"
      "/END\n";
  const std::string job = sj(std::string(kStart) + "rec{CR}" + kLineEnd + kGap);
  {
    Scratch s;
    s.write_def("A.DEF", def);
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    EXPECT_EQ(s.files(), (std::vector<std::string>{" OUT.TXT", "A.DEF", "OUT.TXT"}));
    EXPECT_BYTES(s.read(" OUT.TXT"), sj("two{CRLF}"));
    EXPECT_BYTES(s.read("OUT.TXT"), job);
  }
  {
    Scratch s;
    s.write_def("A.DEF", def);
    RunResult r = s.run({"/M", "/Pjob.prn", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "job.prn"}));
    EXPECT_BYTES(s.read("job.prn"), job);
  }
}

struct PrintCase {
  const char* name;
  std::string def;
  std::string expected;  // printer bytes
};

TEST(ScenarioPrintDetails, WholeRuns) {
  const std::string code39 = sj("{x8B}{xBA}{xEA}{x2E}{xE8}{xAE}{x8B}{xBA}");
  const std::string codabar = sj("{xB8}{x8A}{xB8}{xA8}{xBA}{xE2}{x20}");
  auto last_line = [](const std::string& pattern, const std::string& columns,
                      const std::string& text) {
    return sj("{ESC}I" + columns) + band(pattern, 0x0F, 0x00) + sj("{CR}{ESC}T04{CRLF}") +
           sj("{ESC}I" + columns) + band(pattern, 0x00, 0x00) +
           sj("{CR}" + text + "{CR}{ESC}T16{CRLF}{ESC}T20");
  };
  std::string long_record(300, 'a');
  const std::vector<PrintCase> cases = {
      {"reduced text without a reduced-size code goes out twice",
       std::string(kOneAcross) + "/LABEL_FORMAT=\n文字=(3,1)縮小強調[1]\n/END\n" +
           "/PRINT_DATA\nab\n/END\n",
       sj(std::string(kStart) + "{SP}{SP}ab:{CR}{ESC}!{SP}{SP}ab{ESC}\"{CR}" + kLineEnd + kGap)},
      {"reduced text in the special form",
       std::string("/PRINTER_CODE\n縮小始=\"16dot98\"\nグラフモード=[ESC]\"I\"[n4]\n"
                   "１行=[ESC]\"T\"[n2]\n/END\n") +
           kOneAcross + "/LABEL_FORMAT=\n文字=(11,1)縮小[1]\n/END\n/PRINT_DATA\nab\n/END\n",
       sj(std::string("{ESC}T20small:{15*x20}ab:{CR}{ESC}T20{ESC}T20{CRLF}") + kGap)},
      {"Code 39 and Codabar with their text lines",
       "/PAGE_FORMAT\n横枚数=1\nラベル行数=2\nラベル横幅=20\n/END\n"
       "/LABEL_FORMAT=\nCODE39=(1,1)1x1[1]\nNW7=(1,2)1x1[2]\n/END\n"
       "/PRINT_DATA\na1,12\n/END\n",
       sj(kStart) + last_line(code39, "0064", "*A1*") + last_line(codabar, "0056", "a12a") +
           sj(kGap)},
      {"Shift-JIS records whose second bytes are backslashes",
       "/PAGE_FORMAT\n横枚数=1\nラベル行数=2\n/END\n/PRINT_DATA\nソ表,x\\,y\n/END\n",
       sj(std::string(kStart) + "ソ表{CR}" + kLineEnd + "x,y{CR}" + kLineEnd + kGap)},
      {"a record of 300 bytes is two records, each cut to the label width",
       std::string(kOneAcross) + "/PRINT_DATA\n" + long_record + "\n/END\n",
       sj(std::string(kStart) + "{33*x61}{CR}" + kLineEnd + kGap + "{33*x61}{CR}" + kLineEnd +
          kGap)},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_BYTES(s.printer(), c.expected);
    EXPECT_EQ(r.exit_code, 0) << r.errors;
  }
}

// A row of three centred EAN-8 labels whose middle record has no value: the empty value keeps
// its label's place, so the third symbol and its text stay under the third label.
TEST(ScenarioPrintDetails, EmptyBarcodeValueKeepsItsLabel) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n横枚数=3\nラベル行数=1\nラベル横幅=12\nラベル右=0\n/END\n"
              "/LABEL_FORMAT=\nJAN8=(c,1)1x1[1]\n/END\n"
              "/PRINT_DATA\n49123456\n\"\"\n49123456\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  // 9 pattern bytes, centred at (12 - 4) / 2 = 4: character columns 4 and 28, bytes 8 and 56.
  const std::string ean8 = sj("{xA8}{xC5}{x99}{x26}{xA8}{x57}{x27}{x50}{xA0}");
  const std::string area = std::string(8, '\0') + ean8 + std::string(39, '\0') + ean8;
  EXPECT_BYTES(s.printer(), sj(std::string(kStart) + "{ESC}I0520") + band(area, 0x0F, 0x00) +
                                sj("{CR}{ESC}T04{CRLF}{ESC}I0520") + band(area, 0, 0) +
                                sj("{CR}{4*x20}49123456{16*x20}49123456{CR}{ESC}T16{CRLF}{ESC}T20" +
                                   std::string(kGap)));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// Two barcodes on one label line at a line pitch of 24, without text lines: each band draws
// both slots in turn, each pass ending in a carriage return, before the band's one feed.
TEST(ScenarioPrintDetails, TwoBarcodeSlotsOnOneLineMagnifiedAtAnotherPitch) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n横枚数=1\nラベル行数=1\nラベル横幅=30\n１行=24\n/END\n"
              "/LABEL_FORMAT=\nJAN8=(1,1)2x1[1]\"-\"\nCODE39=(13,1)1x1[2]\"-\"\n/END\n"
              "/PRINT_DATA\n49123456,a1\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  // EAN-8 of 49123456 with every module doubled, and Code 39 of *A1* from column 12.
  const std::string ean8x2 = sj(
      "{xCC}{xC0}{xF0}{x33}{xC3}{xC3}{x0C}{x3C}{xCC}{xC0}{x33}{x3F}{x0C}{x3F}{x33}{x00}{xCC}{x00}");
  const std::string code39 = std::string(24, '\0') + sj("{x8B}{xBA}{xEA}{x2E}{xE8}{xAE}{x8B}{xBA}");
  auto band_pair = [&](unsigned char low, unsigned char high) {
    return sj("{ESC}I0144") + band(ean8x2, low, high) + sj("{CR}{ESC}I0256") +
           band(code39, low, high) + sj("{CR}{ESC}T12{CRLF}");
  };
  EXPECT_BYTES(s.printer(), sj("{x11}{ESC}T24") + band_pair(0xFF, 0xFF) + band_pair(0xFF, 0x0F) +
                                sj(std::string("{ESC}T24") + kGap));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

}  // namespace
