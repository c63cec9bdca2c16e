// Sheets per second of the preview, as programs: mokview writing PNG sheets, mokview writing one
// PDF, and Ghostscript rendering that PDF to 1-bit PNG sheets at the same resolution, with the
// ratios and the peak memory. Before any figure it checks that the pixels of mokview's PNG and
// PDF output equal the sheets as the printer laid them, decoded with zlib alone, so that no
// speed-up can change a pixel. Prints figures; not a test.
//
//   mokview_bench [SHEETS]      (default 400)
//   mokview_bench --write FILE  saves the job of 100 sheets instead
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/byte_source.h"
#include "render/font.h"
#include "render/glyph_map.h"
#include "render/printer.h"

extern char** environ;

namespace {

constexpr int kDpiX = 160;
constexpr int kDpiY = 120;

// Bytes as the print port carries them: each 10 as 13, 10.
void put(std::string& out, const std::string& bytes) {
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

// One sheet: 8 rows of labels, each with three text lines and a barcode line of two bands.
std::string make_job(int sheets) {
  std::string job;
  put(job, "\x11\x1bT20");
  const std::string text =
      "  \x8f\xa4\x95\x69\x96\xbc ABC-12345  \x89\xbf\x8a\x69 1,980\x89\x7e      "
      "\x8f\xa4\x95\x69\x96\xbc XYZ-67890  \x89\xbf\x8a\x69 2,480\x89\x7e";
  std::string band;
  for (int i = 0; i < 1200; ++i)
    band += (i / 3) % 2 ? std::string("\xff\xff") : std::string(2, '\n');
  for (int p = 0; p < sheets; ++p) {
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

constexpr uint64_t kFnvStart = 14695981039346656037ull;

// The digest of a sheet's dots, row after row, ink as 1, the padding bits of each row cleared.
uint64_t digest_rows(const unsigned char* rows, int width, int height, size_t stride, bool invert) {
  uint64_t h = kFnvStart;
  const unsigned pad = 0xFFu << ((8 - width % 8) % 8);
  for (int y = 0; y < height; ++y) {
    for (size_t i = 0; i < stride; ++i) {
      unsigned b = invert ? ~rows[y * stride + i] & 0xFFu : rows[y * stride + i];
      if (i + 1 == stride) b &= pad;
      h = (h ^ b) * 1099511628211ull;
    }
  }
  return h;
}

// The slow, plain path: the printer's sheets themselves, no encoder, no thread.
class DigestSink : public render::PageSink {
 public:
  bool put_page(const render::PageImage& page) override {
    digests.push_back(digest_rows(page.row(0), page.width(), page.height(),
                                  static_cast<size_t>(page.stride()), false));
    return true;
  }
  std::vector<uint64_t> digests;
};

bool inflate_all(const std::string& in, std::string* out) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char chunk[1 << 16];
  int r;
  do {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    r = inflate(&z, Z_NO_FLUSH);
    out->append(chunk, sizeof chunk - z.avail_out);
  } while (r == Z_OK);
  inflateEnd(&z);
  return r == Z_STREAM_END;
}

std::string read_file(const std::string& path) {
  std::string s;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return s;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

uint32_t be32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<unsigned char>(s[at + 3]);
}

class NullSink : public render::PageSink {
 public:
  bool put_page(const render::PageImage&) override { return true; }
};

// A 1-bit greyscale PNG decoded (filter type 0 only, as mokview writes): the digest of its dots,
// 0 when it is not such a PNG.
uint64_t digest_png(const std::string& png) {
  if (png.size() < 33 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return 0;
  const int width = static_cast<int>(be32(png, 16));
  const int height = static_cast<int>(be32(png, 20));
  if (png[24] != 1 || png[25] != 0) return 0;
  std::string idat;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t len = be32(png, at);
    if (png.compare(at + 4, 4, "IDAT") == 0) idat += png.substr(at + 8, len);
    at += 12 + len;
  }
  std::string raw;
  const size_t stride = static_cast<size_t>(width + 7) / 8;
  if (!inflate_all(idat, &raw) || raw.size() != (stride + 1) * height) return 0;
  std::string rows;
  for (int y = 0; y < height; ++y) {
    if (raw[y * (stride + 1)] != 0) return 0;
    rows += raw.substr(y * (stride + 1) + 1, stride);
  }
  return digest_rows(reinterpret_cast<const unsigned char*>(rows.data()), width, height, stride,
                     true);
}

// The digests of the image of every page of a PDF, in page order (mokview writes pages in order).
std::vector<uint64_t> digest_pdf(const std::string& pdf) {
  std::vector<uint64_t> out;
  size_t at = 0;
  while ((at = pdf.find("/Subtype /Image /Width ", at)) != std::string::npos) {
    int width = 0, height = 0;
    long length = 0;
    if (std::sscanf(pdf.c_str() + at, "/Subtype /Image /Width %d /Height %d", &width, &height) !=
        2) {
      break;
    }
    const size_t len_at = pdf.find("/Length ", at);
    const size_t data_at = pdf.find(">>\nstream\n", at);
    if (len_at == std::string::npos || data_at == std::string::npos) break;
    length = std::atol(pdf.c_str() + len_at + 8);
    std::string raw;
    const size_t stride = static_cast<size_t>(width + 7) / 8;
    if (!inflate_all(pdf.substr(data_at + 10, length), &raw) || raw.size() != stride * height) {
      out.push_back(0);
    } else {
      out.push_back(digest_rows(reinterpret_cast<const unsigned char*>(raw.data()), width, height,
                                stride, false));
    }
    at = data_at + 10 + length;
  }
  return out;
}

struct Run {
  bool ok = false;
  double seconds = 0;
  long peak_kb = 0;
};

// Runs a program with its output thrown away: its wall time and peak memory. A child started
// from this big process would count its memory as the program's, so a fresh copy of the bench
// ("--measure PROGRAM ARGS...") starts the program and reports on a pipe.
Run run_program(const std::string& self, const std::vector<std::string>& args) {
  std::vector<std::string> all = {self, "--measure"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe_fds[2];
  Run run;
  if (pipe(pipe_fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid;
  const bool started =
      posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  char line[128] = {0};
  const ssize_t n = started ? read(pipe_fds[0], line, sizeof line - 1) : -1;
  close(pipe_fds[0]);
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  int ok = 0;
  if (n > 0 && std::sscanf(line, "%d %lf %ld", &ok, &run.seconds, &run.peak_kb) == 3) {
    run.ok = ok == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return run;
}

// The --measure side: runs the program, standard output and error on /dev/null, and prints
// "OK SECONDS PEAK_KB".
int measure(char** argv) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  std::memset(&usage, 0, sizeof usage);
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d %.6f %ld\n", WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0, seconds,
              usage.ru_maxrss);
  return 0;
}

// The best of `tries` runs.
Run best_of(const std::string& self, int tries, const std::vector<std::string>& args) {
  Run best;
  for (int i = 0; i < tries; ++i) {
    const Run r = run_program(self, args);
    if (!r.ok) return r;
    if (!best.ok || r.seconds < best.seconds) best = r;
  }
  return best;
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

void report(const char* what, int sheets, const Run& r) {
  std::printf("  %-34s %5d sheets in %.3f s: %7.1f sheets/s, peak %ld KB\n", what, sheets,
              r.seconds, sheets / r.seconds, r.peak_kb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--measure") return measure(argv + 2);
  if (argc == 3 && std::string(argv[1]) == "--write") {
    // The job as a file, to render with mokview itself.
    return write_file(argv[2], make_job(100)) ? 0 : 1;
  }
  const int sheets = argc > 1 ? std::atoi(argv[1]) : 400;
  if (sheets < 1) {
    std::fprintf(stderr, "usage: mokview_bench [SHEETS] | --write FILE\n");
    return 2;
  }
  char exe[4096];
  const ssize_t exe_len = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string self = exe_len > 0 ? std::string(exe, static_cast<size_t>(exe_len)) : argv[0];
  const std::string mokview = self.substr(0, self.find_last_of('/') + 1) + "mokview";
  if (access(mokview.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "mokview_bench: no %s\n", mokview.c_str());
    return 1;
  }
  char folder[] = "/tmp/mokview_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string dir = folder;
  const std::string job_file = dir + "/job.prn";
  const std::string job = make_job(sheets);
  if (!write_file(job_file, job) || !write_file(dir + "/small.prn", make_job(sheets / 4 + 1))) {
    return 1;
  }
  mkdir((dir + "/png").c_str(), 0700);
  mkdir((dir + "/gs").c_str(), 0700);

  // The reference: the sheets as the printer lays them, with the font mokview finds itself.
  render::Font font;
  std::string error;
  const std::string font_path = render::find_default_font();
  const bool have_font = !font_path.empty() && font.load(font_path, &error);
  render::GlyphMap glyphs(&font);
  render::PrinterSettings settings;
  settings.max_pages = 0;
  DigestSink reference;
  {
    render::Printer printer(settings, &glyphs, &reference);
    render::ByteSource in(job);
    printer.run(in);
  }
  NullSink null_sink;
  render::Printer printer(settings, &glyphs, &null_sink);
  render::ByteSource in(job);
  const auto start = std::chrono::steady_clock::now();
  printer.run(in);
  const double interpret =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("mokview_bench: %d sheets, %zu bytes of print stream, font: %s\n", sheets, job.size(),
              have_font ? font_path.c_str() : "none (boxes)");
  std::printf("  %-34s %5ld sheets in %.3f s: %7.1f sheets/s\n", "interpreting alone (in process)",
              printer.report().pages, interpret, printer.report().pages / interpret);

  const std::string max_pages = "--max-pages=0";
  const Run png =
      best_of(self, 3, {mokview, "-q", max_pages, "-o", dir + "/png/sheet.png", job_file});
  const Run pdf = best_of(self, 3, {mokview, "-q", max_pages, "-o", dir + "/job.pdf", job_file});
  const Run small =
      best_of(self, 3, {mokview, "-q", max_pages, "-o", dir + "/small.pdf", dir + "/small.prn"});
  if (!png.ok || !pdf.ok || !small.ok) {
    std::fprintf(stderr, "mokview_bench: mokview failed\n");
    return 1;
  }

  // Same pixels: every sheet of both outputs decoded and compared with the reference.
  bool same = static_cast<long>(reference.digests.size()) == sheets;
  size_t png_bytes = 0;
  for (int i = 0; i < sheets && same; ++i) {
    const std::string file = read_file(dir + "/png/sheet-" + std::to_string(i + 1) + ".png");
    png_bytes += file.size();
    same = digest_png(file) == reference.digests[i];
  }
  const std::string pdf_bytes = read_file(dir + "/job.pdf");
  same = same && digest_pdf(pdf_bytes) == reference.digests;
  std::printf("  pixels of the PNG and PDF output:  %s\n",
              same ? "equal to the printer's sheets" : "DIFFERENT from the printer's sheets");
  std::printf("  output: %zu bytes of PNG, %zu bytes of PDF\n", png_bytes, pdf_bytes.size());
  report("mokview, PNG sheets", sheets, png);
  report("mokview, one PDF", sheets, pdf);
  report("mokview, one PDF (a quarter)", sheets / 4 + 1, small);
  std::printf("  PDF / PNG speed: %.2f; peak memory %ld KB for %d sheets, %ld KB for %d\n",
              png.seconds / pdf.seconds, pdf.peak_kb, sheets, small.peak_kb, sheets / 4 + 1);

  if (!on_path("gs")) {
    std::printf("  gs: not installed, no comparison (Debian package ghostscript)\n");
  } else {
    const std::string res = "-r" + std::to_string(kDpiX) + "x" + std::to_string(kDpiY);
    const Run gs = best_of(self, 2,
                           {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pngmono", res, "-o",
                            dir + "/gs/out%d.png", dir + "/job.pdf"});
    if (!gs.ok) {
      std::printf("  gs: failed on mokview's PDF\n");
    } else {
      report("gs, mokview's PDF to 1-bit PNG", sheets, gs);
      std::printf("  mokview / gs: PNG %.1fx, PDF %.1fx (goal: 10x or more)\n",
                  gs.seconds / png.seconds, gs.seconds / pdf.seconds);
    }
  }
  const std::string clean = "rm -rf " + dir;
  if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "mokview_bench: %s left\n", folder);
  return same ? 0 : 1;
}
