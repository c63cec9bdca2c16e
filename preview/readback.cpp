// The read-back of a job's sheets.
#include "preview/readback.h"

#include <algorithm>

#include "preview/sheets.h"
#include "render/render_stream.h"

namespace preview {

// Renders the stream without text and passes each sheet to the reader as it comes, keeping only
// the returned lines.
std::vector<SymbolLine> read_back(std::string_view stream, const render::PrinterSettings& paper,
                                  const SheetReader& reader) {
  render::PrinterSettings settings = paper;
  settings.draw_text = false;
  // Zero or less takes kMaxSheets; std::min alone would keep it.
  settings.max_pages =
      settings.max_pages > 0 ? std::min(settings.max_pages, kMaxSheets) : kMaxSheets;
  std::vector<SymbolLine> lines;
  long number = 0;
  render::render_stream(stream, settings, nullptr, [&](const render::PageImage& sheet) {
    ++number;
    for (SymbolLine& line : reader(sheet, number)) {
      // The count here replaces whatever number the reader set.
      line.sheet = number;
      lines.push_back(std::move(line));
    }
    return true;
  });
  return lines;
}

}  // namespace preview
