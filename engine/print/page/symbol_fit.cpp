// The place of a libzint symbol on its label.
#include "engine/print/page/symbol_fit.h"

#include <cstdint>
#include <cstdio>

#include "engine/layout/page_format.h"

namespace {

// Turns a symbol's module counts and its item's format into dot positions, or into a text saying
// what stops it. place_symbol checks the height first, then the width within the label, then the
// paper, and returns at the first failure with *out untouched. Column settings are multiplied by
// kCellDots, while the line pitch already counts dot rows. Failures that name sizes share one
// buffer, so the next such failure overwrites the text.
constexpr int kTextLineDots = 16;  // the text line under a linear symbol

// The reason of the last symbol that did not fit, with its sizes.
char reason[160];

}  // namespace

int module_row_top(const SymbolModules& modules, int module_width, int span_dots, int row) {
  // Multiplying before dividing keeps the rounding from adding up: with 3-dot modules the rows
  // start at 0, 2, 4, 6 and 9. With 1-dot modules rows 0 and 1 would both start at 0, so
  // place_symbol refuses them.
  if (modules.shape == SymbolShape::kMatrix) return row * 3 * module_width / 4;
  if (modules.shape == SymbolShape::kFourState) return row * span_dots / modules.rows;
  return row == 0 ? 0 : span_dots;
}

int symbol_span_dots(const LayoutItem& item) {
  int span = item.height * page_format_state.page_format[kLinePitch];
  if (item.role == kRoleLastOverText || item.role == kRoleBarsOverText) span -= kTextLineDots;
  return span;
}

const char* place_symbol(const LayoutItem& item, const SymbolModules& modules, int label_index,
                         SymbolPlace* out) {
  const int module = item.size;
  if (modules.shape == SymbolShape::kMatrix && module < 2)
    return "a 2-D symbol needs modules 2 or more dots wide (its rows would be under 1 dot)";
  const int64_t width = static_cast<int64_t>(modules.columns) * module;
  const int span = symbol_span_dots(item);
  int height = 0;
  if (modules.shape == SymbolShape::kMatrix) {
    height = module_row_top(modules, module, span, modules.rows);
    if (height > span) {
      std::snprintf(reason, sizeof reason,
                    "symbol of %d dot rows taller than its %d label lines (%d dot rows)", height,
                    item.height, span);
      return reason;
    }
  } else if (span < modules.rows) {
    // Each module row needs at least one dot row; a span that the text line made negative ends
    // here too.
    return "label lines too low for the symbol";
  }
  const int64_t label =
      static_cast<int64_t>(kCellDots) * page_format_state.page_format[kLabelWidth];
  int64_t offset = 0;
  if (item.column == kCentred) {
    offset = label > width ? (label - width) / 2 : 0;
  } else {
    offset = static_cast<int64_t>(kCellDots) * item.column;
  }
  if (label > 0 && offset + width > label) {
    std::snprintf(reason, sizeof reason,
                  "symbol of %lld dots wider than its label (%lld dots from its column)",
                  static_cast<long long>(width),
                  static_cast<long long>(label > offset ? label - offset : 0));
    return reason;
  }
  // With labels 40 columns wide, 2 apart and a left margin of 3, label 1 starts at column 45, dot
  // 720.
  const int64_t pitch = (static_cast<int64_t>(page_format_state.page_format[kLabelWidth]) +
                         page_format_state.page_format[kLabelRight]) *
                            label_index +
                        page_format_state.page_format[kLeftMargin];
  const int64_t x = kCellDots * pitch + offset;
  if (x < 0 || x + width > kPaperDots) return "symbol beyond the paper's 136 columns";
  out->x = static_cast<int>(x);
  out->width = static_cast<int>(width);
  out->height = height;
  return nullptr;
}
