// The sheets of a print stream as PNG images; the program gives the paper and the encoder.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/encoder_pool.h"
#include "render/glyph_map.h"
#include "render/page_image.h"
#include "render/printer.h"

namespace preview {

// Sheets of one job at most; the rest of a longer stream is not rendered.
constexpr long kMaxSheets = 200;

struct Sheets {
  std::vector<std::string> pngs;  // one PNG per sheet, in order
  bool cut = false;               // the stream held more than kMaxSheets sheets
};

// How sheets are made: the paper (its max_pages is lowered to kMaxSheets) and the PNG encoder,
// which is called from several threads at once.
struct SheetMaker {
  render::PrinterSettings paper;
  std::function<std::string(const render::PageImage&)> encode_png;
};

// Renders `stream` on the maker's paper, each sheet encoded, a batch of sheets at a time on the
// pool's threads (null: on this thread); glyphs may be null (boxes).
Sheets render_pngs(std::string_view stream, const SheetMaker& maker, render::GlyphMap* glyphs,
                   EncoderPool* pool);

}  // namespace preview
