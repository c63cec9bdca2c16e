// Print stream to PNG sheets through render/.
#include "preview/sheets.h"

#include <algorithm>

#include "render/render_stream.h"

namespace preview {

Sheets render_pngs(std::string_view stream, const SheetMaker& maker, render::GlyphMap* glyphs) {
  render::PrinterSettings settings = maker.paper;
  settings.max_pages =
      settings.max_pages > 0 ? std::min(settings.max_pages, kMaxSheets) : kMaxSheets;
  Sheets sheets;
  render::RenderResult result =
      render::render_stream(stream, settings, glyphs, [&](const render::PageImage& sheet) {
        sheets.pngs.push_back(maker.encode_png(sheet));
        return true;
      });
  sheets.cut = result.report.page_limit;
  return sheets;
}

}  // namespace preview
