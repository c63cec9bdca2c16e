// mokview's print stream reader: any bytes rendered on a small sheet with a small font, each
// sheet encoded as PBM. Input: two bytes for the sheet's width and height (32 to 543 dots), one
// byte of flags (bit 0: no text, bit 1: encode PNG too), then the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/byte_source.h"
#include "render/font.h"
#include "render/glyph_map.h"
#include "render/printer.h"
#include "tools/mokview/encoders.h"

namespace {

class CheckingSink : public render::PageSink {
 public:
  explicit CheckingSink(bool png) : png_(png) {}
  bool put_page(const render::PageImage& page) override {
    const std::string pbm = mokview::encode_pbm(page);
    const size_t rows = static_cast<size_t>(page.stride()) * page.height();
    if (pbm.size() < rows) std::abort();
    if (png_ && mokview::encode_png(page, 160, 120).compare(1, 3, "PNG") != 0) std::abort();
    return true;
  }

 private:
  bool png_;
};

const render::Font& font() {
  static render::Font f = [] {
    render::Font font;
    font.add_hex(
        "0041:0000000018242442427E424242420000\n"
        "3042:00000000000000000000000000000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
        "FF21:0000000008080808080808080000080800000000000000000000000000000000\n");
    return font;
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static render::GlyphMap glyphs(&font());
  render::PrinterSettings settings;
  settings.page_width = 32 + data[0] * 2;
  settings.page_height = 32 + data[1] * 2;
  settings.draw_text = (data[2] & 1) == 0;
  settings.max_pages = 16;
  CheckingSink sink((data[2] & 2) != 0);
  render::Printer printer(settings, &glyphs, &sink);
  render::ByteSource in(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  if (!printer.run(in)) std::abort();  // the sink never fails here
  if (printer.report().pages > settings.max_pages) std::abort();
  return 0;
}
