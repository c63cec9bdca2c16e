// Pages per second of the preview for a 100-page label job: interpreting alone, and with PNG
// and PDF output. Prints figures; not a test. "--write FILE" saves the job instead.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/mokview/byte_source.h"
#include "tools/mokview/encoders.h"
#include "tools/mokview/font.h"
#include "tools/mokview/glyph_map.h"
#include "tools/mokview/printer.h"

namespace {

// Bytes as the print port carries them: each 10 as 13, 10.
void put(std::string& out, const std::string& bytes) {
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

// One page: 8 rows of labels, each with three text lines and a barcode line of two bands.
std::string make_job(int pages) {
  std::string job;
  put(job, "\x11\x1bT20");
  const std::string text =
      "  \x8f\xa4\x95\x69\x96\xbc ABC-12345  \x89\xbf\x8a\x69 1,980\x89\x7e      "
      "\x8f\xa4\x95\x69\x96\xbc XYZ-67890  \x89\xbf\x8a\x69 2,480\x89\x7e";
  std::string band;
  for (int i = 0; i < 1200; ++i)
    band += (i / 3) % 2 ? std::string("\xff\xff") : std::string(2, '\n');
  for (int p = 0; p < pages; ++p) {
    put(job, "\n");
    for (int row = 0; row < 8; ++row) {
      for (int line = 0; line < 3; ++line) {
        put(job, text + "\r" + (line == 1 ? "\x1b!" + text + "\x1b\"\r" : "") +
                     "\x1bT16\x1bT16\x1bT20\x1bT20\r\n");
      }
      put(job, "\x1bT20");
      for (int b = 0; b < 2; ++b) put(job, "\x1bI1200" + band + "\r\x1bT12\n");
      put(job, "\x1bT20\n\n");
    }
    put(job, "\x0c");
  }
  put(job,
      "\x1b"
      "A");
  return job;
}

class NullSink : public mokview::PageSink {
 public:
  bool put_page(const mokview::PageImage&) override { return true; }
};

class PngSink : public mokview::PageSink {
 public:
  bool put_page(const mokview::PageImage& page) override {
    bytes += mokview::encode_png(page, 160, 120).size();
    return true;
  }
  size_t bytes = 0;
};

class PdfSink : public mokview::PageSink {
 public:
  explicit PdfSink(std::FILE* f) : pdf(f, 160, 120) { pdf.begin(); }
  bool put_page(const mokview::PageImage& page) override { return pdf.add_page(page); }
  mokview::PdfWriter pdf;
};

double run(const std::string& job, mokview::GlyphMap* glyphs, mokview::PageSink* sink,
           long* pages) {
  mokview::PrinterSettings settings;
  mokview::Printer printer(settings, glyphs, sink);
  mokview::ByteSource in(job);
  const auto start = std::chrono::steady_clock::now();
  printer.run(in);
  const auto end = std::chrono::steady_clock::now();
  *pages = printer.report().pages;
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = make_job(100);
  if (argc == 3 && std::string(argv[1]) == "--write") {
    // The job as a file, to render with mokview itself.
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(job.data(), 1, job.size(), out) != job.size()) return 1;
    return std::fclose(out) == 0 ? 0 : 1;
  }
  mokview::Font font;
  std::string error;
  const std::string path = mokview::find_default_font();
  const bool have_font = !path.empty() && font.load(path, &error);
  mokview::GlyphMap glyphs(&font);
  std::printf("mokview: 100-page job of %zu bytes, font: %s\n", job.size(),
              have_font ? path.c_str() : "none (boxes)");

  long pages = 0;
  NullSink null_sink;
  double t = run(job, &glyphs, &null_sink, &pages);
  std::printf("  interpret only: %ld pages in %.3f s, %.1f pages/s\n", pages, t, pages / t);

  PngSink png;
  t = run(job, &glyphs, &png, &pages);
  std::printf("  with PNG:       %ld pages in %.3f s, %.1f pages/s (%zu bytes)\n", pages, t,
              pages / t, png.bytes);

  std::FILE* f = std::tmpfile();
  if (f != nullptr) {
    PdfSink pdf(f);
    t = run(job, &glyphs, &pdf, &pages);
    pdf.pdf.finish();
    std::printf("  with PDF:       %ld pages in %.3f s, %.1f pages/s (%ld bytes)\n", pages, t,
                pages / t, std::ftell(f));
    std::fclose(f);
  }
  return 0;
}
