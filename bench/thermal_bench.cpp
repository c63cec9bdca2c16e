// Labels per second of the thermal printer languages, in two parts.
//
// The whole path, as `mokview -f zpl` runs it: a print stream of one-label pages as mok prints
// price tags with the default printer codes (a name, an EAN-13 and its digits, a form feed),
// interpreted on sheets of the default size, each sheet measured and written as one ZPL label
// into a file; beside it the same stream as mokview's PDF (sheets of the label's size, as
// --page-size gives them) rasterized by Ghostscript to 1-bit PNG at 203 dpi
// (gs -sDEVICE=pngmono -r203), and the ratio of the two.
//
// The encoders alone: one-label pages of 640 x 480 stream dots (three lines of text-like dots,
// a symbol's bars, a frame) scaled to 203 dpi and written as ZPL II, with Zebra's ASCII
// compression and as plain hexadecimal; the same pages as a PDF through Ghostscript.
//
// With the peak memory, and the resident memory after a tenth of the pages and at the end (flat
// in the number of pages). Prints figures; not a test.
//
//   thermal_bench [PAGES [GS_PAGES]]   (default 10000 and 10000; GS_PAGES 0 skips Ghostscript)
//   thermal_bench --write FILE [PAGES] saves the print stream of the whole path (default 10 pages)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/print/barcode/barcode.h"
#include "engine/print/barcode/ean.h"
#include "render/byte_source.h"
#include "render/font.h"
#include "render/glyph_map.h"
#include "render/page_image.h"
#include "render/printer.h"
#include "tools/mokview/encoders.h"
#include "tools/mokview/option_types.h"
#include "tools/mokview/sinks.h"
#include "tools/mokview/thermal_label.h"
#include "tools/mokview/thermal_page.h"
#include "tools/mokview/thermal_scale.h"
#include "tools/mokview/thermal_sink.h"

namespace {

using mokview::Raster;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDistinct = 16;  // different labels, taken in turn
constexpr int kDpi = 203;

Raster make_label(unsigned seed) {
  std::mt19937 random(seed);
  Raster r;
  r.reset(kWidth, kHeight);
  r.fill(8, 8, kWidth - 8, 10);  // a frame
  r.fill(8, kHeight - 10, kWidth - 8, kHeight - 8);
  r.fill(8, 8, 10, kHeight - 8);
  r.fill(kWidth - 10, 8, kWidth - 8, kHeight - 8);
  for (int line = 0; line < 3; ++line) {  // glyph-like cells 16 dots wide, 14 high
    const int top = 30 + line * 40;
    for (int cell = 0; cell < 30; ++cell) {
      const int left = 40 + cell * 18;
      for (int y = top; y < top + 14; ++y) {
        for (int x = left; x < left + 14; ++x) {
          if (random() % 3 == 0) r.set(x, y);
        }
      }
    }
  }
  int x = 60;
  while (x < kWidth - 60) {  // bars 2 to 8 dots wide
    const int bar = 2 * (1 + random() % 4);
    r.fill(x, 200, x + bar, 420);
    x += bar + 2 * (1 + random() % 4);
  }
  return r;
}

long resident_kb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(f);
  return kb;
}

long peak_kb() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Result {
  double seconds = 0;
  long bytes = 0;
  long resident_tenth = 0;
  long resident_end = 0;
};

Result run_zpl(const std::vector<Raster>& labels, int pages, mokview::ZplData data,
               const std::string& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  Result r;
  if (out == nullptr) return r;
  mokview::LabelSettings settings;
  settings.dpi = kDpi;
  settings.zpl_data = data;
  mokview::ThermalPageEncoder encoder(settings);
  std::string bytes;
  const auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < pages; ++p) {
    bytes.clear();
    encoder.encode(labels[p % kDistinct].view(), bytes);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    r.bytes += static_cast<long>(bytes.size());
    if (p == pages / 10) r.resident_tenth = resident_kb();
  }
  std::fclose(out);
  r.seconds = seconds_since(start);
  r.resident_end = resident_kb();
  return r;
}

// The work of the :Z64: form alone, for the choice of the form: the same images deflated (zlib,
// level 1) and Base64-encoded, neither the CRC nor the commands around them counted.
Result run_z64_payload(const std::vector<Raster>& labels, int pages) {
  static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  mokview::DotScaler scaler(kDpi);
  Raster image;
  std::vector<Bytef> packed;
  std::string text;
  Result r;
  const auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < pages; ++p) {
    scaler.scale(labels[p % kDistinct].view(), image);
    const uLong size = static_cast<uLong>(image.stride() * image.height());
    uLongf length = compressBound(size);
    packed.resize(length);
    compress2(packed.data(), &length, image.row(0), size, 1);
    text.clear();
    for (uLongf i = 0; i + 2 < length; i += 3) {
      const unsigned v = packed[i] << 16 | packed[i + 1] << 8 | packed[i + 2];
      text += kBase64[v >> 18];
      text += kBase64[(v >> 12) & 63];
      text += kBase64[(v >> 6) & 63];
      text += kBase64[v & 63];
    }
    r.bytes += static_cast<long>(text.size());
  }
  r.seconds = seconds_since(start);
  return r;
}

bool write_pdf(const std::vector<Raster>& labels, int pages, const std::string& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  mokview::PdfWriter writer(out, mokview::kStreamDpiX, mokview::kStreamDpiY);
  bool ok = writer.begin();
  std::vector<render::PageImage> sheets(kDistinct);
  for (int i = 0; i < kDistinct; ++i) {
    sheets[i].reset(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (labels[i].get(x, y)) sheets[i].set(x, y);
      }
    }
  }
  for (int p = 0; p < pages && ok; ++p) ok = writer.add_page(sheets[p % kDistinct]);
  ok = writer.finish() && ok;
  return std::fclose(out) == 0 && ok;
}

// Runs Ghostscript on the PDF: its wall time and peak memory (KB), or a negative time.
double run_gs(const std::string& pdf, const std::string& folder, long* peak) {
  const std::string output = "-sOutputFile=" + folder + "/page-%05d.png";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("gs", "gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pngmono", "-r203",
           output.c_str(), pdf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  std::memset(&usage, 0, sizeof usage);
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  *peak = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds_since(start);
}

// Bytes as the print port carries them: each 10 as 13, 10.
void put(std::string& out, const std::string& bytes) {
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

// The rows of a label page: five lines of 20 dot rows.
constexpr int kLabelRows = 100;

// A job of one-label pages as mok prints price tags with the default printer codes: line 1 a
// name, lines 2 to 4 an EAN-13 at magnification 2 (two bands of bars with 12-row feeds, then its
// digits on line 4), line 5 empty, a form feed; each page another item number and symbol.
std::string make_label_job(int pages) {
  std::string job;
  put(job, "\x11\x1bT20");
  for (int p = 0; p < pages; ++p) {
    char name[32];
    char value[16];
    std::snprintf(name, sizeof name, "ITEM-%05d APPLES", p % 100000);
    std::snprintf(value, sizeof value, "4901234%05d", p % 100000);
    const std::string digits = value;
    add_ean13_check_digit(value);
    unsigned char pattern[kPatternBytes];
    const int bytes = encode_barcode(kBarcodeEan, value, pattern, 2);
    std::string band = "\x1bI" + std::to_string(10000 + bytes * 8).substr(1);
    for (int i = 0; i < bytes * 8; ++i) {
      band += (pattern[i / 8] >> (7 - i % 8)) & 1 ? std::string("\xff\xff") : std::string(2, '\0');
    }
    put(job, std::string(name) + "\r\x1bT20\n");
    put(job, band + "\r\x1bT16\n" + band + "\r\x1bT16\n\x1bT08\n");
    put(job, digits + "\r\x1bT20\n\x1bT20\n\x0c");
  }
  put(job,
      "\x1b"
      "A");
  return job;
}

// The labels through a LabelSink, with the resident memory after a tenth of the pages.
class MeasuredLabels : public render::PageSink {
 public:
  MeasuredLabels(const mokview::Options& options, int pages) : sink(options), tenth_(pages / 10) {}
  bool put_page(const render::PageImage& sheet) override {
    if (++pages_ == tenth_ + 1) resident_tenth = resident_kb();
    return sink.put_page(sheet);
  }
  mokview::LabelSink sink;
  long resident_tenth = 0;

 private:
  int tenth_;
  int pages_ = 0;
};

// `mokview -f zpl -o FILE` on the job, in this process: its result, or 0 seconds on a failure.
Result run_whole_zpl(const std::string& job, int pages, render::GlyphMap* glyphs,
                     const std::string& file) {
  mokview::Options options;
  options.labels = true;
  options.output = file;
  options.max_pages = 0;
  Result r;
  const auto start = std::chrono::steady_clock::now();
  MeasuredLabels labels(options, pages);
  render::PrinterSettings settings;  // the default sheet: 136 columns, 11 inches
  settings.max_pages = 0;
  render::Printer printer(settings, glyphs, &labels);
  render::ByteSource source(job);
  if (!printer.run(source) || !labels.sink.finish()) return r;
  r.seconds = seconds_since(start);
  r.resident_tenth = labels.resident_tenth;
  r.resident_end = resident_kb();
  if (printer.report().pages != pages) r.seconds = 0;
  return r;
}

// `mokview --page-size=WxH -o FILE` on the job, sheets a little longer than a label so that the
// form feed ends each: false on a failure.
bool write_whole_pdf(const std::string& job, int pages, render::GlyphMap* glyphs,
                     const std::string& file) {
  mokview::Options options;
  options.output = file;
  options.page_width_mm = 43.18;                           // 17 columns: the longest name
  options.page_height_mm = (kLabelRows + 8) * 25.4 / 120;  // 5 lines and a little
  options.max_pages = 0;
  mokview::FileSink sink(options, mokview::SheetPipeline::default_threads());
  render::PrinterSettings settings;
  settings.page_width = 272;
  settings.page_height = kLabelRows + 8;
  settings.max_pages = 0;
  render::Printer printer(settings, glyphs, &sink);
  render::ByteSource source(job);
  const bool ok = printer.run(source) && sink.finish();
  return ok && printer.report().pages == pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--write") == 0) {
    const std::string job = make_label_job(argc > 3 ? std::atoi(argv[3]) : 10);
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(job.data(), 1, job.size(), out) != job.size()) return 1;
    return std::fclose(out) == 0 ? 0 : 1;
  }
  const int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int gs_pages = argc > 2 ? std::atoi(argv[2]) : pages;
  if (pages < 1 || gs_pages < 0) {
    std::fprintf(stderr, "usage: thermal_bench [PAGES [GS_PAGES]]\n");
    return 2;
  }
  char folder[] = "/tmp/thermal-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string dir = folder;
  std::vector<Raster> labels;
  for (int i = 0; i < kDistinct; ++i) labels.push_back(make_label(static_cast<unsigned>(i)));

  // The whole path: the stream interpreted, each sheet measured and encoded as one label.
  render::Font font;
  std::string font_error;
  const std::string font_path = render::find_default_font();
  if (font_path.empty() || !font.load(font_path, &font_error)) {
    std::printf("(no font: characters are drawn as boxes)\n");
  }
  render::GlyphMap glyphs(&font);
  const std::string job = make_label_job(pages);
  std::printf(
      "%d one-label pages of a print stream (%.1f MB) to ZPL at %d dpi, as mokview -f zpl\n", pages,
      job.size() / 1e6, kDpi);
  const Result whole = run_whole_zpl(job, pages, &glyphs, dir + "/job.zpl");
  double whole_rate = 0;
  if (whole.seconds <= 0) {
    std::printf("  the labels could not be written\n");
  } else {
    whole_rate = pages / whole.seconds;
    std::printf("  %-22s %8.3f s: %9.0f pages/s; resident %ld KB after %d pages, %ld KB after %d\n",
                "stream to ZPL labels", whole.seconds, whole_rate, whole.resident_tenth,
                pages / 10 + 1, whole.resident_end, pages);
  }
  if (gs_pages > 0 && whole_rate > 0) {
    const std::string job_pdf = dir + "/job.pdf";
    const std::string gs_job = gs_pages == pages ? job : make_label_job(gs_pages);
    const auto start = std::chrono::steady_clock::now();
    if (!write_whole_pdf(gs_job, gs_pages, &glyphs, job_pdf)) {
      std::printf("  cannot write the PDF\n");
    } else {
      std::printf("  mokview's PDF of %d pages written in %.3f s\n", gs_pages,
                  seconds_since(start));
      const std::string pngs = dir + "/job-png";
      std::system(("mkdir '" + pngs + "'").c_str());
      long gs_peak = 0;
      const double gs = run_gs(job_pdf, pngs, &gs_peak);
      if (gs < 0) {
        std::printf("  Ghostscript did not run (gs -sDEVICE=pngmono -r203)\n");
      } else {
        const double gs_rate = gs_pages / gs;
        std::printf("  %-22s %8.3f s: %9.1f pages/s, peak %ld KB\n", "Ghostscript pngmono", gs,
                    gs_rate, gs_peak);
        std::printf("  stream to ZPL / Ghostscript on the PDF: %.1f times the pages a second\n",
                    whole_rate / gs_rate);
      }
    }
  }
  std::printf("\nThe encoders alone:\n");

  std::printf("%d one-label pages of %d x %d stream dots to ZPL at %d dpi\n", pages, kWidth,
              kHeight, kDpi);
  const struct {
    const char* name;
    mokview::ZplData data;
  } forms[] = {{"ZPL ^GFA compressed", mokview::ZplData::kCompressed},
               {"ZPL ^GFA hexadecimal", mokview::ZplData::kHex}};
  double compressed_rate = 0;
  for (const auto& form : forms) {
    const Result r = run_zpl(labels, pages, form.data, dir + "/labels.zpl");
    const double rate = pages / r.seconds;
    if (form.data == mokview::ZplData::kCompressed) compressed_rate = rate;
    std::printf(
        "  %-22s %8.3f s: %9.0f pages/s, %7.1f KB a label; resident %ld KB after %d "
        "pages, %ld KB after %d\n",
        form.name, r.seconds, rate, r.bytes / 1024.0 / pages, r.resident_tenth, pages / 10 + 1,
        r.resident_end, pages);
  }
  const Result z64 = run_z64_payload(labels, pages);
  std::printf("  %-22s %8.3f s: %9.0f pages/s, %7.1f KB a label (payload alone)\n",
              "Z64 deflate + Base64", z64.seconds, pages / z64.seconds, z64.bytes / 1024.0 / pages);
  std::printf("  peak memory of the ZPL runs: %ld KB\n", peak_kb());

  if (gs_pages > 0) {
    const std::string pdf = dir + "/labels.pdf";
    const auto start = std::chrono::steady_clock::now();
    if (!write_pdf(labels, gs_pages, pdf)) {
      std::printf("  cannot write the PDF\n");
    } else {
      std::printf("  mokview's PDF of %d pages written in %.3f s\n", gs_pages,
                  seconds_since(start));
      long gs_peak = 0;
      const double gs = run_gs(pdf, dir, &gs_peak);
      if (gs < 0) {
        std::printf("  Ghostscript did not run (gs -sDEVICE=pngmono -r203)\n");
      } else {
        const double gs_rate = gs_pages / gs;
        std::printf("  %-22s %8.3f s: %9.1f pages/s, peak %ld KB\n", "Ghostscript pngmono", gs,
                    gs_rate, gs_peak);
        std::printf("  ZPL (compressed) / Ghostscript: %.1f times the pages a second\n",
                    compressed_rate / gs_rate);
      }
    }
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
