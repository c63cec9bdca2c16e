// mokview's font loader: any bytes as .hex text, added in memory and read from a file, plain or
// gzip-compressed (the first byte: bit 0 compresses). Every glyph found must be 8 or 16 wide.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/font.h"

namespace {

void check(const render::Font& font) {
  for (uint32_t cp = 0; cp < 0x10000; cp += 0x101) {
    const render::Glyph* g = font.find(cp);
    if (g != nullptr && g->width != 8 && g->width != 16) std::abort();
  }
  if (font.find(0x10000) != nullptr || font.find(0xFFFFFFFF) != nullptr) std::abort();
}

std::string& path() {
  static std::string p = [] {
    char name[] = "/tmp/mokview_font_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  static const bool removed_at_exit = std::atexit([] { unlink(p.c_str()); }) == 0;
  (void)removed_at_exit;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  render::Font memory;
  memory.add_hex(text);
  check(memory);

  if (data[0] & 1) {
    gzFile out = gzopen(path().c_str(), "wb");
    if (out == nullptr) return 0;
    if (!text.empty()) gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
  } else {
    const int fd = open(path().c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) return 0;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
  }
  render::Font file;
  std::string error;
  const bool loaded = file.load(path(), &error);
  if (loaded != error.empty()) std::abort();  // a message exactly when it fails
  if (loaded && file.empty()) std::abort();
  check(file);
  return 0;
}
