// Thermal label printers through the real programs: `mok` prints a job of price tags (text above
// an EAN-13) into a file, one label to a page, and `mokview -f zpl|tspl|epl|escpos` turns it
// into labels. They are read back by readers we did not write: ZPL rendered by the npm package
// zpl-renderer-js (found through MOK_NPM_DIR, the folder it was installed into), TSPL, EPL2 and
// ESC/POS decoded by the tests' readers written from the command references, each image then
// read by zbarimg.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Not support.h: its mokview() would hide the namespace of the readers.
#include "tests/e2e/harness.h"
#include "tests/unit/thermal_decoders.h"

namespace {

using mokview::Raster;
using mokview::test::Decoded;

std::string mokview_program() {
  return build_dir() + "/mokview";
}

// The lines of a text, empty ones left out.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// One label to a page: 24 columns, 5 lines of 20 dot rows (100 rows, 1/120 inch each); the name
// on line 1, an EAN-13 at magnification 2 (190 dot columns) on lines 2 to 4 with its digits
// under the bars.
std::string job(const std::vector<std::string>& records) {
  std::string def =
      "/PAGE_FORMAT\n横枚数=1\n縦枚数=1\nラベル横幅=24\nラベル行数=5\nラベル右=0\nラベル下=0\n/"
      "END\n"
      "/LABEL_FORMAT=\n文字=(1,1)標準[1]\nJAN13=(1,2)2x3[2]\n/END\n/PRINT_DATA\n";
  for (const std::string& r : records) def += r + "\n";
  return def + "/END\n";
}

// Names of 16 characters: each label is 16 columns (256 dots at 160 per inch) wide.
const std::vector<std::string> kRecords = {
    "ITEM-0001 APPLES,490123456789",
    "ITEM-0002 PEARS.,490000000002",
    "ITEM-0003 GRAPES,456995111617",
};
// The check digits by hand (odd places once, even places three times, 10 minus the last digit):
// 4+0+4+6+8+9 = 31, 3 x (9+1+3+5+7) = 75, 106: 4; 4+0+0+0+0+0 = 4, 3 x 11 = 33, 37: 3;
// 4+6+9+1+1+1 = 22, 3 x 33 = 99, 121: 9.
const std::vector<std::string> kRead = {"4901234567894", "4900000000023", "4569951116179"};

// One label's bytes at a time, each language's commands walked as its reference gives them
// (the image data is binary in TSPL, EPL2 and ESC/POS, so no end marker is searched for).
std::vector<std::string> split_labels(const std::string& language, const std::string& s) {
  std::vector<std::string> labels;
  size_t start = 0, i = 0;
  auto number = [&](size_t& at) {
    long v = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') v = v * 10 + (s[at++] - '0');
    return v;
  };
  auto end_label = [&](size_t end) {
    labels.push_back(s.substr(start, end - start));
    start = i = end;
  };
  while (i < s.size()) {
    if (language == "zpl") {
      const size_t end = s.find("^XZ\n", i);
      if (end == std::string::npos) break;
      i = end + 4;
      end_label(i);
    } else if (language == "tspl" || language == "epl") {
      const char* image = language == "tspl" ? "BITMAP " : "GW";
      const char* print = language == "tspl" ? "PRINT " : "P1";
      const size_t eol = s.find('\n', i);
      if (eol == std::string::npos) break;
      if (s.compare(i, std::char_traits<char>::length(image), image) == 0) {
        // x,y,bytes,rows then the data (TSPL's mode 0 after the rows).
        size_t at = i + std::char_traits<char>::length(image);
        long values[4];
        for (long& v : values) {
          v = number(at);
          ++at;
        }
        if (language == "tspl") at += 2;
        i = at + static_cast<size_t>(values[2] * values[3]);
        i = s.find('\n', i) + 1;
      } else if (s.compare(i, std::char_traits<char>::length(print), print) == 0) {
        i = eol + 1;
        end_label(i);
      } else {
        i = eol + 1;
      }
    } else {  // escpos
      const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
      if (b(i) == 0x1B) {
        i += s[i + 1] == 'J' ? 3 : 2;
      } else if (b(i) == 0x1D && s[i + 1] == 'P') {
        i += 4;
      } else if (b(i) == 0x1D && s[i + 1] == '(') {
        i += 7;
      } else if (b(i) == 0x1D && s[i + 1] == 'v') {
        i += 8 + (b(i + 4) + 256 * b(i + 5)) * static_cast<size_t>(b(i + 6) + 256 * b(i + 7));
      } else if (b(i) == 0x1D && s[i + 1] == 'V') {
        end_label(i + 4);
      } else if (b(i) == 0x0C) {
        end_label(i + 1);
      } else {
        break;
      }
    }
  }
  if (start != s.size()) labels.push_back(s.substr(start));  // left over: fails the decoding
  return labels;
}

Decoded decode(const std::string& language, const std::string& label, int dpi) {
  if (language == "zpl") return mokview::test::decode_zpl(label);
  if (language == "tspl") return mokview::test::decode_tspl(label, dpi);
  if (language == "epl") return mokview::test::decode_epl(label);
  return mokview::test::decode_escpos(label, dpi);
}

void write_pbm(Scratch& s, const std::string& name, const Raster& page) {
  std::string bytes =
      "P4\n" + std::to_string(page.width()) + " " + std::to_string(page.height()) + "\n";
  for (int y = 0; y < page.height(); ++y) {
    bytes.append(reinterpret_cast<const char*>(page.row(y)), page.stride());
  }
  s.write_raw(name, bytes);
}

// What zbarimg reads in an image file: the values, one a line.
std::vector<std::string> zbar(Scratch& s, const std::string& name) {
  return lines(s.run_program("zbarimg", {"--nodbus", "--raw", "-q", name}).console);
}

// The folder of the npm package zpl-renderer-js, or "" when it is not installed.
std::string zpl_renderer() {
  const char* npm = std::getenv("MOK_NPM_DIR");
  if (npm == nullptr) return "";
  const std::string package = std::string(npm) + "/node_modules/zpl-renderer-js";
  return access((package + "/package.json").c_str(), R_OK) == 0 ? package : "";
}

// Renders every label of a ZPL file with zpl-renderer-js into BASE-0.png, BASE-1.png, ...: the
// label `width_mm` x `height_mm` at `dpmm` dots a millimetre. The renderer's messages.
std::string render_zpl(Scratch& s, const std::string& file, const std::string& base, int width_mm,
                       int height_mm, int dpmm) {
  s.write_raw("render.cjs",
              "const { ready } = require(process.argv[2]);\n"
              "const fs = require('node:fs');\n"
              "(async () => {\n"
              "  const { api } = await ready;\n"
              "  const zpl = fs.readFileSync(process.argv[3], 'latin1');\n"
              "  const labels = await api.zplToBase64MultipleAsync(zpl, Number(process.argv[5]),\n"
              "      Number(process.argv[6]), Number(process.argv[7]));\n"
              "  labels.forEach((png, i) => fs.writeFileSync(process.argv[4] + '-' + i + '.png',\n"
              "      Buffer.from(png, 'base64')));\n"
              "})().catch((e) => { console.error(String(e)); process.exit(1); });\n");
  const RunResult r = s.run_program(
      "node", {s.path("render.cjs"), zpl_renderer(), s.path(file), s.path(base),
               std::to_string(width_mm), std::to_string(height_mm), std::to_string(dpmm)});
  return r.console + r.errors;
}

class ThermalLabels : public testing::Test {
 protected:
  // Prints the records with mok into job.prn.
  void print_job(const std::vector<std::string>& records) {
    s.write_def("job.def", job(records));
    const RunResult r = s.run({"/M", "/Pjob.prn", "job.def"});
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    ASSERT_TRUE(s.exists("job.prn"));
  }
  RunResult mokview_run(const std::vector<std::string>& args, const std::string& input = "") {
    return s.run_program(mokview_program(), args, input);
  }

  Scratch s;
};

struct ReadBackCase {
  const char* language;
  int dpi;
  bool piped;  // the stream on standard input, the labels on standard output
  // The label in printer dots, worked out by hand: 256 stream columns (1.6 inch) and 100 rows
  // (5/6 inch), each printer dot taking the stream dot nearest its centre.
  int width, height;
};

// Each language at 203 and 300 dpi (and 600 where it has such heads), every page one label in the
// order of the records, its size the paper the page advanced by the columns its print reaches, its
// barcode read back.
TEST_F(ThermalLabels, EveryPageIsOneLabelThatReadsBack) {
  if (!have("zbarimg")) GTEST_SKIP() << "zbarimg missing (Debian package zbar-tools)";
  print_job(kRecords);
  const ReadBackCase cases[] = {
      // 1.6 x 203 = 324.8: dots 0 to 324; 5/6 x 203 = 169.2: rows 0 to 168.
      {"zpl", 203, false, 325, 169},
      {"zpl", 300, true, 480, 250},
      {"tspl", 203, true, 325, 169},
      {"tspl", 300, false, 480, 250},
      {"epl", 203, false, 325, 169},
      {"epl", 300, false, 480, 250},
      // ESC/POS's raster is whole bytes across: 41 of them at 203 dpi.
      {"escpos", 203, false, 328, 169},
      {"escpos", 300, true, 480, 250},
      // 600 dpi: 960 x 500 exactly (EPL2 has no such head).
      {"zpl", 600, false, 960, 500},
      {"tspl", 600, false, 960, 500},
      {"escpos", 600, false, 960, 500},
  };
  const std::string renderer = zpl_renderer();
  const bool can_render = !renderer.empty() && have("node");
  for (const ReadBackCase& c : cases) {
    const std::string language = c.language;
    SCOPED_TRACE(language + " at " + std::to_string(c.dpi) + (c.piped ? " dpi, piped" : " dpi"));
    const std::string out = language + "-" + std::to_string(c.dpi) + ".out";
    const std::string dpi = "--dpi=" + std::to_string(c.dpi);
    RunResult r = c.piped ? mokview_run({"-f", language, dpi}, s.read("job.prn"))
                          : mokview_run({"-f", language, dpi, "-o", out, "job.prn"});
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    const std::string bytes = c.piped ? r.console : s.read(out);
    if (!c.piped) {
      EXPECT_EQ(r.console, "");
    }
    const std::vector<std::string> labels = split_labels(language, bytes);
    ASSERT_EQ(labels.size(), kRecords.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE("label " + std::to_string(i + 1));
      const Decoded d = decode(language, labels[i], c.dpi);
      ASSERT_TRUE(d.ok) << d.error;
      if (language == "escpos") {
        // One image in GS v 0 blocks of at most 255 rows, down to its last ink.
        EXPECT_GE(d.images, 1);
        EXPECT_LE(d.images, (c.height + 254) / 255);
      } else {
        EXPECT_EQ(d.images, 1) << "one raster image a label";
      }
      EXPECT_EQ(d.width, c.width);
      if (language == "escpos" && c.dpi != 203) {
        // Fed in motion units of 2 dots (3 at 600 dpi): the rows below the ink within one dot.
        EXPECT_NEAR(d.height, c.height, 1);
      } else {
        EXPECT_EQ(d.height, c.height);
      }
      if (language == "zpl" && can_render) continue;  // read through the renderer below
      const std::string pbm =
          language + "-" + std::to_string(c.dpi) + "-" + std::to_string(i) + ".pbm";
      write_pbm(s, pbm, d.page);
      EXPECT_EQ(zbar(s, pbm), std::vector<std::string>{kRead[i]});
    }
    if (language != "zpl") continue;
    if (!can_render) {
      std::printf("zpl-renderer-js not installed (MOK_NPM_DIR): ZPL read by the test's reader\n");
      continue;
    }
    // zpl-renderer-js draws 8 dots a millimetre for a 203 dpi head, 12 for 300, 24 for 600.
    const std::string file = "labels-" + std::to_string(c.dpi) + ".zpl";
    s.write_raw(file, bytes);
    const int dpmm = c.dpi == 203 ? 8 : c.dpi == 300 ? 12 : 24;
    const std::string base = "rendered-" + std::to_string(c.dpi);
    const std::string said =
        render_zpl(s, file, base, c.width / dpmm + 1, c.height / dpmm + 1, dpmm);
    for (size_t i = 0; i < kRecords.size(); ++i) {
      const std::string png = base + "-" + std::to_string(i) + ".png";
      ASSERT_TRUE(s.exists(png)) << "label " << i + 1 << " not rendered: " << said;
      EXPECT_EQ(zbar(s, png), std::vector<std::string>{kRead[i]}) << "label " << i + 1;
    }
  }
}

// The settings reach each language's own commands, read back by the tests' readers: darkness,
// speed, copies, the gap (EPL2 in dots, TSPL in hundredths of a millimetre) and the offset, by
// which the stock grows around the image.
TEST_F(ThermalLabels, SettingsReachTheLanguagesCommands) {
  print_job({kRecords[0]});
  struct Case {
    const char* language;
    std::vector<std::string> args;
    long darkness, speed, copies;
    std::optional<long> gap;
    int width, height;  // at 203 dpi: 2 mm is 16 dots, 1 mm 8; the image 325 x 169
  };
  const Case cases[] = {
      {"zpl", {"--darkness=25", "--speed=6", "--copies=4", "--offset=2,1"}, 25, 6, 4, {}, 341, 177},
      {"tspl", {"--darkness=9", "--speed=3", "--copies=2", "--gap=2.5"}, 9, 3, 2, 250, 325, 169},
      {"epl",
       {"--darkness=12", "--speed=2", "--copies=7", "--gap=3", "--offset=0,1"},
       12,
       2,
       7,
       24,
       325,
       177},
      {"escpos", {"--darkness=-3", "--speed=5"}, -3, 5, 1, {}, 328, 169},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    std::vector<std::string> args{"-f", c.language, "-o", "label.out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("job.prn");
    const RunResult r = mokview_run(args);
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    const std::vector<std::string> labels = split_labels(c.language, s.read("label.out"));
    ASSERT_EQ(labels.size(), 1u);
    const Decoded d = decode(c.language, labels[0], 203);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.darkness, c.darkness);
    EXPECT_EQ(d.speed, c.speed);
    EXPECT_EQ(d.copies, c.copies);
    EXPECT_EQ(d.gap, c.gap);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    write_pbm(s, "label.pbm", d.page);
    EXPECT_EQ(zbar(s, "label.pbm"), std::vector<std::string>{kRead[0]});
  }
}

// --label gives the stock; a page whose print does not fit it stops the run, names the page and
// both sizes, and leaves nothing: no output file, no temporary file, nothing on standard output,
// though the pages before it fitted.
TEST_F(ThermalLabels, ALabelTooSmallForAPageLeavesNoOutput) {
  // Page 2's name is 20 characters: 50.8 mm across; the others 40.6 mm.
  print_job({kRecords[0], "ITEM-0002 PEARS 500G,490000000002", kRecords[2]});
  const std::vector<std::string> before = s.files();
  const std::string start = "mokview: page 2 does not fit the label: the content is ";
  const std::string end = " mm, the label 45.0 x 25.0 mm\n";
  for (const char* language : {"zpl", "tspl", "epl", "escpos"}) {
    for (const char* out : {"labels.out", "-"}) {
      SCOPED_TRACE(std::string(language) + " to " + out);
      const RunResult r = mokview_run({"-f", language, "--label=45x25", "-o", out, "job.prn"});
      EXPECT_EQ(r.exit_code, 2);
      ASSERT_GT(r.errors.size(), start.size() + end.size()) << r.errors;
      EXPECT_EQ(r.errors.substr(0, start.size()), start);
      EXPECT_EQ(r.errors.substr(r.errors.size() - end.size()), end);
      EXPECT_TRUE(r.console.empty()) << r.console.size() << " bytes on standard output";
      EXPECT_EQ(s.files(), before);
    }
  }
  // The same stock with room for every page.
  const RunResult r = mokview_run({"-f", "zpl", "--label=55x25", "-o", "labels.zpl", "job.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  const std::vector<std::string> labels = split_labels("zpl", s.read("labels.zpl"));
  ASSERT_EQ(labels.size(), 3u);
  const Decoded d = decode("zpl", labels[1], 203);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.width, 440);   // 55 mm at 203 dpi: 439.6 dots
  EXPECT_EQ(d.height, 200);  // 25 mm: 199.8
}

// Options the language lacks or values outside its range: usage errors before anything is read.
TEST_F(ThermalLabels, OutOfRangeOptionsAreUsageErrors) {
  print_job({kRecords[0]});
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"-f", "zpl", "--darkness=31"}, "--darkness=31 is outside zpl's range (0 to 30)"},
      {{"-f", "tspl", "--speed=15"}, "--speed=15 is outside tspl's range (1 to 14)"},
      {{"-f", "epl", "--dpi=600"}, "epl printers have no 600 dpi head"},
      {{"-f", "escpos", "--copies=2"}, "escpos has no copy count (--copies)"},
      {{"-f", "zpl", "--gap=3"}, "zpl has no gap setting (--gap)"},
      {{"-f", "tspl", "--offset=-2,0"}, "bad offset '-2,0' (millimetres X,Y, each 0 or more)"},
      {{"-f", "zpl", "--dpi=200"}, "bad dpi '200' (203, 300 or 600)"},
  };
  const std::vector<std::string> before = s.files();
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "labels.out", "job.prn"});
    const RunResult r = mokview_run(args);
    EXPECT_EQ(r.exit_code, 2) << c.message;
    EXPECT_EQ(r.errors, "mokview: " + std::string(c.message) +
                            "\nTry 'mokview --help' for more information.\n");
    EXPECT_EQ(r.console, "");
  }
  EXPECT_EQ(s.files(), before);
}

// A stream that cannot be read, or that holds nothing to print: exit 2 and nothing written.
TEST_F(ThermalLabels, UnreadableOrEmptyStreamsWriteNothing) {
  s.write_raw("codes.prn",
              "\x11\x1bT20\r\n\r\n\x0c\x1b"
              "A");  // codes, feeds and a form feed
  s.write_raw("empty.prn", "");
  ASSERT_EQ(std::system(("mkdir '" + s.path("folder.prn") + "'").c_str()), 0);
  const std::vector<std::string> before = s.files();
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* errors;
  };
  const Case cases[] = {
      {{"nosuch.prn"}, "", "mokview: cannot open nosuch.prn: No such file or directory\n"},
      {{"folder.prn"}, "", "mokview: cannot read folder.prn: Is a directory\n"},
      {{"empty.prn"}, "", "mokview: empty.prn: nothing to print\n"},
      {{"codes.prn"}, "", "mokview: codes.prn: nothing to print\n"},
      {{}, "", "mokview: standard input: nothing to print\n"},
      {{"-"}, "\x0c\x0c", "mokview: standard input: nothing to print\n"},
  };
  for (const char* language : {"zpl", "escpos"}) {
    for (const Case& c : cases) {
      for (const char* out : {"labels.out", "-"}) {
        SCOPED_TRACE(std::string(language) + " " + testing::PrintToString(c.args) + " to " + out);
        std::vector<std::string> args{"-f", language, "-o", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = mokview_run(args, c.input);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_TRUE(r.console.empty()) << r.console.size() << " bytes on standard output";
        EXPECT_EQ(s.files(), before);
      }
    }
  }
}

}  // namespace
