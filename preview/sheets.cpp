// Print stream to PNG sheets through render/ and mokview's encoder.
#include "preview/sheets.h"

#include "render/render_stream.h"
#include "tools/mokview/encoders.h"
#include "tools/mokview/options.h"

namespace preview {

Sheets render_pngs(std::string_view stream, render::GlyphMap* glyphs) {
  const mokview::Options defaults;
  render::PrinterSettings settings;
  settings.page_width = mokview::page_width_dots(defaults);
  settings.page_height = mokview::page_height_dots(defaults);
  settings.max_pages = kMaxSheets;
  Sheets sheets;
  render::RenderResult result =
      render::render_stream(stream, settings, glyphs, [&](const render::PageImage& sheet) {
        sheets.pngs.push_back(mokview::encode_png(sheet, defaults.dpi_x, defaults.dpi_y));
        return true;
      });
  sheets.cut = result.report.page_limit;
  return sheets;
}

}  // namespace preview
