/*
 * Checks a print stream by drawing it and reading the symbols back from the drawn dots. The whole
 * input is loaded first, then rendered; a callback reads back each sheet it is handed and prints
 * the lines, sharing the sheet count and the unread flag with the checks after rendering. A stream
 * found to be cut may therefore already have printed lines.
 */
#include "tools/mokview/verify.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/render_stream.h"
#include "tools/mokview/options.h"
#include "tools/mokview/sheet_readback.h"

namespace mokview {

namespace {

constexpr int kAllRead = 0;
constexpr int kUnread = 1;
constexpr int kUnreadable = 2;

bool read_all(const std::string& name, std::string* bytes) {
  std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "mokview: cannot open %s: %s\n", name.c_str(), std::strerror(errno));
    return false;
  }
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
  const bool failed = std::ferror(in) != 0;
  // Saved before fclose, which may change errno.
  const int error = errno;
  if (in != stdin) std::fclose(in);
  if (failed) {
    std::fprintf(stderr, "mokview: cannot read %s: %s\n", name.c_str(), std::strerror(error));
    return false;
  }
  return true;
}

}  // namespace

int run_verify(const Options& options) {
  std::string stream;
  if (!read_all(options.input, &stream)) return kUnreadable;
  render::PrinterSettings settings;
  settings.page_width = page_width_dots(options);
  settings.page_height = page_height_dots(options);
  settings.draw_text = false;  // text leaves no ink that could be taken for bars
  settings.max_pages = options.max_pages;
  long sheet_number = 0;
  bool unread = false;
  const render::RenderResult result =
      render::render_stream(stream, settings, nullptr, [&](const render::PageImage& sheet) {
        ++sheet_number;
        for (const ReadBackLine& line : read_back_sheet(sheet, sheet_number)) {
          // Once set it stays set, so one unread region on sheet 1 still gives kUnread when later
          // sheets read well.
          unread = unread || line.unread;
          std::printf("%s\n", line.text.c_str());
        }
        return true;
      });
  if (std::fflush(stdout) != 0) return kUnreadable;
  // Being cut outranks unread regions: the result is 2 even if every region was read.
  if (result.report.truncated || result.report.missing_columns > 0) {
    std::fprintf(stderr, "mokview: %s ends inside a printer code or graphics data\n",
                 options.input.c_str());
    return kUnreadable;
  }
  if (sheet_number == 0) {
    std::fprintf(stderr, "mokview: %s: nothing to print\n", options.input.c_str());
    return kUnreadable;
  }
  return unread ? kUnread : kAllRead;
}

}  // namespace mokview
