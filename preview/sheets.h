// The sheets of a print stream as PNG images, laid out as mokview lays them by default.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "render/glyph_map.h"

namespace preview {

// Sheets of one job at most; the rest of a longer stream is not rendered.
constexpr long kMaxSheets = 200;

struct Sheets {
  std::vector<std::string> pngs;  // one PNG per sheet, in order
  bool cut = false;               // the stream held more than kMaxSheets sheets
};

// Renders `stream` on mokview's default paper and resolution; glyphs may be null (boxes).
Sheets render_pngs(std::string_view stream, render::GlyphMap* glyphs);

}  // namespace preview
