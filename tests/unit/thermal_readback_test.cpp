// Labels with text above an EAN-13 symbol, scaled to 203, 300 and 600 dpi and read back by
// readers we did not write: ZPL rendered by the npm package zpl-renderer-js (found through
// MOK_NPM_DIR, the folder it was installed into) and TSPL, EPL2 and ESC/POS decoded by the
// tests' readers, each image then read by zbarimg. The bars come from zint's module dump.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/thermal_decoders.h"
#include "tools/mokview/thermal_label.h"
#include "tools/mokview/thermal_scale.h"

namespace mokview {
namespace {

// Builds one label image of random text-like dots over real barcode modules, scales it to a head's
// resolution, encodes it, turns the printer bytes back into a picture and has a barcode reader
// name the symbol. Both tests share that path and differ in how the picture is made: one runs a
// ZPL renderer under node, the other decodes the bytes in process and writes a PBM. The outside
// programs are reached through the shell and exchange files in a scratch folder, so each test
// first checks that its tools are present and skips itself otherwise.
constexpr char kData[] = "490123456789";
// The check digit by hand: 4+27+0+3+2+9+4+15+6+21+8+27 = 126, 10 - 6 = 4.
constexpr char kRead[] = "EAN-13:4901234567894";

// Asks the shell to look the program up without running it; exit status 0 means it was found.
bool have(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Returns what the command wrote to its standard output. The exit status is dropped, so a failed
// command shows up only as empty or unexpected text, which the callers must check.
std::string run(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// zint's modules of the symbol, one bool a module, the trailing spaces dropped.
std::vector<bool> zint_modules(const std::string& data) {
  const std::string out = run("zint -b 13 --dump -d '" + data + "' 2>/dev/null");
  std::vector<bool> bits;
  for (char c : out) {
    const int v = test::hex_value(c);
    // Line ends and other characters that are not hex digits carry no modules.
    if (v < 0) continue;
    // Each digit holds four modules, leftmost in the high bit: A is 1010, so bar, space, bar,
    // space.
    for (int i = 3; i >= 0; --i) bits.push_back((v >> i) & 1);
  }
  while (!bits.empty() && !bits.back()) bits.pop_back();
  return bits;
}

// A label in stream dots: three lines of text-like dots, then the symbol's bars 2 stream dots a
// module and 60 rows high, with quiet zones of 12 modules.
Raster label_in_stream_dots(const std::vector<bool>& modules) {
  constexpr int kModule = 2;
  constexpr int kQuiet = 12 * kModule;
  const int width = static_cast<int>(modules.size()) * kModule + 2 * kQuiet;
  Raster r;
  r.reset(width, 110);
  // The fixed seed gives the same text dots on every run.
  std::mt19937 random(11);
  for (int line = 0; line < 3; ++line) {
    for (int y = 4 + line * 12; y < 4 + line * 12 + 9; ++y) {
      for (int x = kQuiet; x < width - kQuiet; ++x) {
        if (random() % 3 == 0) r.set(x, y);
      }
    }
  }
  for (size_t m = 0; m < modules.size(); ++m) {
    if (modules[m]) {
      const int x = kQuiet + static_cast<int>(m) * kModule;
      // The end row is exclusive: 44 to 104 is 60 rows, clear of the last text line, which ends at
      // row 36.
      r.fill(x, 44, x + kModule, 104);
    }
  }
  return r;
}

// A temporary folder that lives as long as the object, so it is also removed when a failed ASSERT
// leaves the test early.
class Scratch {
 public:
  Scratch() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/mok-thermal-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~Scratch() {
    // An empty path means no folder was made, and there is nothing to remove.
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The stream closes on return, so the bytes are on file before another program is started to read
// them.
void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// Writes a binary PBM, where a 1 bit is black and each row is padded to a whole byte. Rows are
// copied with their full stride, so the stride must be exactly (width + 7) / 8 bytes.
void write_pbm(const std::string& name, const Raster& page) {
  std::string bytes =
      "P4\n" + std::to_string(page.width()) + " " + std::to_string(page.height()) + "\n";
  for (int y = 0; y < page.height(); ++y) {
    bytes.append(reinterpret_cast<const char*>(page.row(y)), page.stride());
  }
  write_file(name, bytes);
}

// The symbols zbarimg reads in a file, one "TYPE:DATA" a line.
std::string zbar_typed(const std::string& file) {
  return run("zbarimg --quiet '" + file + "' 2>/dev/null");
}

TEST(ThermalReadBack, ZplRenderedByZplRendererJs) {
  const char* npm = std::getenv("MOK_NPM_DIR");
  const std::string package = npm ? std::string(npm) + "/node_modules/zpl-renderer-js" : "";
  if (package.empty() || access((package + "/package.json").c_str(), R_OK) != 0) {
    GTEST_SKIP() << "zpl-renderer-js not installed (MOK_NPM_DIR)";
  }
  if (!have("node") || !have("zbarimg") || !have("zint")) {
    GTEST_SKIP() << "node, zbarimg or zint missing";
  }
  const std::vector<bool> modules = zint_modules(kData);
  // An EAN-13 symbol is 3 + 42 + 5 + 42 + 3 = 95 modules. A zint run that printed nothing stops
  // here.
  ASSERT_EQ(modules.size(), 95u);
  const Raster source = label_in_stream_dots(modules);
  Scratch scratch;
  // Renders every label of a ZPL file at `dpmm` into label-N.png.
  write_file(scratch.file("render.cjs"),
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
  struct Resolution {
    int dpi;
    int dpmm;  // the renderer's dots per millimetre for that head
  } resolutions[] = {{203, 8}, {300, 12}, {600, 24}};
  for (const Resolution& r : resolutions) {
    SCOPED_TRACE(std::to_string(r.dpi) + " dpi");
    DotScaler scaler(r.dpi);
    Raster image;
    scaler.scale(source.view(), image);
    std::string zpl;
    LabelSettings s;
    s.dpi = r.dpi;
    s.offset_x_mm = 2;
    s.offset_y_mm = 2;
    s.zpl_data = ZplData::kHex;
    encode_label(s, image.view(), zpl);
    s.zpl_data = ZplData::kCompressed;
    // Encoding appends to the string, so the file holds two labels: the hex one becomes image 0,
    // the compressed one image 1.
    encode_label(s, image.view(), zpl);
    const LabelGeometry g = label_geometry(s, image.width(), image.height());
    const std::string file = scratch.file("labels-" + std::to_string(r.dpi) + ".zpl");
    write_file(file, zpl);
    const std::string base = scratch.file("label-" + std::to_string(r.dpi));
    // The renderer takes its page size in whole millimetres. The division rounds down and the 1
    // added keeps the page from cutting the label: 318 dots at 8 a millimetre give 39 + 1 = 40 mm,
    // or 320 dots.
    const std::string command = "node '" + scratch.file("render.cjs") + "' '" + package + "' '" +
                                file + "' '" + base + "' " + std::to_string(g.width / r.dpmm + 1) +
                                " " + std::to_string(g.height / r.dpmm + 1) + " " +
                                std::to_string(r.dpmm) + " 2>&1";
    const std::string said = run(command);
    for (int i = 0; i < 2; ++i) {
      const std::string png = base + "-" + std::to_string(i) + ".png";
      // Checked before reading, so that a rendering failure is reported with node's own output and
      // not as an unread barcode.
      ASSERT_EQ(access(png.c_str(), R_OK), 0) << "label " << i << " not rendered: " << said;
      EXPECT_EQ(zbar_typed(png), std::string(kRead) + "\n") << (i == 0 ? "hex" : "compressed");
    }
  }
}

TEST(ThermalReadBack, OtherLanguagesDecodedFromTheirReferences) {
  if (!have("zbarimg") || !have("zint")) GTEST_SKIP() << "zbarimg or zint missing";
  const std::vector<bool> modules = zint_modules(kData);
  ASSERT_EQ(modules.size(), 95u);
  const Raster source = label_in_stream_dots(modules);
  Scratch scratch;
  for (ThermalLanguage language :
       {ThermalLanguage::kTspl, ThermalLanguage::kEpl, ThermalLanguage::kEscPos}) {
    for (int dpi : {203, 300, 600}) {
      // EPL has no 600 dpi, for one.
      if (!dpi_supported(language, dpi)) continue;
      SCOPED_TRACE(std::string(language_name(language)) + " at " + std::to_string(dpi));
      DotScaler scaler(dpi);
      Raster image;
      scaler.scale(source.view(), image);
      LabelSettings s;
      s.language = language;
      s.dpi = dpi;
      // 160 stream dots are an inch, so the 238 x 110 dot label is about 37.8 x 17.5 mm; with the
      // offsets it ends at 40.8 x 18.5 mm, inside this stock, and no bar is clipped.
      s.width_mm = 60;
      s.height_mm = 25;
      s.offset_x_mm = 3;
      s.offset_y_mm = 1;
      std::string bytes;
      encode_label(s, image.view(), bytes);
      test::Decoded d;
      // TSPL states the label size in millimetres, so its reader needs the resolution to get dots;
      // EPL states it in dots.
      switch (language) {
        case ThermalLanguage::kTspl:
          d = test::decode_tspl(bytes, dpi);
          break;
        case ThermalLanguage::kEpl:
          d = test::decode_epl(bytes);
          break;
        default:
          d = test::decode_escpos(bytes, dpi);
          break;
      }
      ASSERT_TRUE(d.ok) << d.error;
      const std::string pbm =
          scratch.file(std::string(language_name(language)) + "-" + std::to_string(dpi) + ".pbm");
      write_pbm(pbm, d.page);
      // The whole output must match, so a second symbol found in the text dots would fail too.
      EXPECT_EQ(zbar_typed(pbm), std::string(kRead) + "\n");
    }
  }
}

}  // namespace
}  // namespace mokview
