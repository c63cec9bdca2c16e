// Labels per second of the thermal printer languages: one-label pages of 640 x 480 stream dots
// (three lines of text-like dots, a symbol's bars, a frame) scaled to 203 dpi and written as ZPL
// II, with Zebra's ASCII compression and as plain hexadecimal, into a file; beside them the same
// pages as mokview's PDF, rasterized by Ghostscript to 1-bit PNG at 203 dpi. With the peak
// memory, and the resident memory after a tenth of the pages and at the end (flat in the number
// of pages). Prints figures; not a test.
//
//   thermal_bench [PAGES [GS_PAGES]]   (default 10000 and 10000; GS_PAGES 0 skips Ghostscript)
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

#include "render/page_image.h"
#include "tools/mokview/encoders.h"
#include "tools/mokview/thermal_label.h"
#include "tools/mokview/thermal_page.h"
#include "tools/mokview/thermal_scale.h"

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

}  // namespace

int main(int argc, char** argv) {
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
