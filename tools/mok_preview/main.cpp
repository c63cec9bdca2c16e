// mok_preview: the live page of mok --preview [--port=N] FILE, started by mok. It prints its
// address as the first line on standard output and serves until SIGINT or SIGTERM.
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_names.h"
#include "preview/options.h"
#include "preview/run_loop.h"
#include "preview/server.h"
#include "render/font.h"
#include "render/glyph_map.h"
#include "tools/mokview/encoders.h"
#include "tools/mokview/options.h"
#include "tools/mokview/sheet_readback.h"

namespace {

// mok_ovl beside this program.
std::string engine_beside() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string path(self);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  path = path.substr(0, slash + 1) + "mok_ovl";
  return access(path.c_str(), X_OK) == 0 ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
  preview::Options options;
  std::string error;
  if (!preview::parse_options(argc - 1, argv + 1, &options, &error)) {
    std::fprintf(stderr, "mok: %s\n%s\n", error.c_str(), preview::kUsage);
    return 2;
  }
  preview::LoopSettings settings;
  settings.engine = engine_beside();
  settings.file = options.file;
  // Sheets as mokview makes them by default: its paper, its resolution, its PNG.
  const mokview::Options defaults;
  settings.sheets.paper.page_width = mokview::page_width_dots(defaults);
  settings.sheets.paper.page_height = mokview::page_height_dots(defaults);
  settings.sheets.encode_png = [defaults](const render::PageImage& sheet) {
    return mokview::encode_png(sheet, defaults.dpi_x, defaults.dpi_y);
  };
  settings.read_sheet = [](const render::PageImage& sheet, long number) {
    std::vector<preview::SymbolLine> lines;
    for (mokview::ReadBackLine& line : mokview::read_back_sheet(sheet, number))
      lines.push_back(preview::SymbolLine{number, std::move(line.text), line.unread});
    return lines;
  };
  if (settings.engine.empty()) {
    std::fprintf(stderr, "mok: the engine mok_ovl is not beside %s\n", argv[0]);
    return 127;
  }
  // The name as the engine will look it up (any letter case, \ as a separator).
  if (access(resolve_dos_name(options.file.c_str()).c_str(), R_OK) != 0) {
    std::fprintf(stderr, "mok: cannot read %s\n", options.file.c_str());
    return 2;
  }
  // Every thread started from here on leaves SIGINT and SIGTERM to the one that waits for them.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  signal(SIGPIPE, SIG_IGN);

  render::Font font;
  const std::string font_path = render::find_default_font();
  if (!font_path.empty()) font.load(font_path, &error);
  render::GlyphMap glyphs(&font);

  preview::Board board;
  preview::Watcher watcher;
  if (!watcher.ok()) {
    std::fprintf(stderr, "mok: cannot watch files (inotify)\n");
    return 1;
  }
  preview::Server server(board);
  const int port = server.bind(options.port);
  if (port <= 0) {
    std::fprintf(stderr, "mok: cannot listen on 127.0.0.1:%d\n", options.port);
    return 1;
  }
  std::printf("http://127.0.0.1:%d/\n", port);
  std::fflush(stdout);

  // Helpers for the encoding, besides the run loop's own thread.
  const unsigned cores = std::thread::hardware_concurrency();
  preview::EncoderPool pool(cores > 8 ? 7 : cores > 1 ? cores - 1 : 0);
  std::thread loop([&] { preview::run_loop(settings, board, watcher, &glyphs, &pool); });
  std::thread stopper([&] {
    int signal_number = 0;
    sigwait(&stops, &signal_number);
    watcher.stop();
    board.close();
    server.stop();
  });
  const bool served = server.serve();
  if (!served) {
    // Not serving: the stopper is woken as a signal would wake it.
    kill(getpid(), SIGTERM);
  }
  stopper.join();
  loop.join();
  return served ? 0 : 1;
}
