// A whole print stream held in memory rendered in one call: the entry of the clients that have
// the stream at hand (the live preview, the read-back of symbols, the printer-language encoders).
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "render/glyph_map.h"
#include "render/page_image.h"
#include "render/printer.h"

namespace render {

// Takes one finished sheet, in order; the image is valid during the call only (copy it to keep
// it). False stops the rendering.
using SheetCallback = std::function<bool(const PageImage& sheet)>;

struct RenderResult {
  PrinterReport report;  // what the stream held that the printer skipped or cut
  bool stopped = false;  // the callback refused a sheet; the rest of the stream was not read
};

// Renders `stream` as the printer lays it on paper of `settings`, handing each sheet to `take`.
// glyphs may be null (every character a box); it is used by this call alone while it runs.
RenderResult render_stream(std::string_view stream, const PrinterSettings& settings,
                           GlyphMap* glyphs, const SheetCallback& take);

// Every sheet of `stream`, in order (at most settings.max_pages; 0 keeps them all, so bound it
// for input you do not trust). *report, when given, receives the printer's report.
std::vector<PageImage> render_sheets(std::string_view stream, const PrinterSettings& settings,
                                     GlyphMap* glyphs, PrinterReport* report = nullptr);

}  // namespace render
