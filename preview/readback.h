// The symbols of a job's sheets read back: the stream rendered again with graphics only (text
// leaves no ink that could be taken for bars) and each sheet given to the program's reader.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/page_image.h"
#include "render/printer.h"

namespace preview {

// One line of the read-back: a symbol's text, or a region of bars that read as nothing.
struct SymbolLine {
  long sheet = 0;       // the sheet's number, from 1
  std::string text;     // as mokview --verify prints it, without its line end
  bool unread = false;  // a region that read as nothing
};

// Reads back one sheet (its number from 1); called from the run loop's thread only.
using SheetReader = std::function<std::vector<SymbolLine>(const render::PageImage&, long)>;

// Every line of the read-back of `stream` on `paper` (text not drawn, at most kMaxSheets
// sheets), sheet by sheet in order.
std::vector<SymbolLine> read_back(std::string_view stream, const render::PrinterSettings& paper,
                                  const SheetReader& reader);

}  // namespace preview
