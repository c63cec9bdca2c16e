// The picture of a row as page output reads it: text cells (a slot line's text with the size and
// styles its item gives it) and the symbols of barcode slot lines (symbol_row.h).
#pragma once
#include <cstring>

#include "engine/layout/label_format.h"
#include "engine/print/page/page_image.h"

enum class CellSize : int8_t { kStandard, kReduced, kWide, kQuad };

// One slot line of text as it prints: its bytes up to the terminator, at most kSlotLimit.
struct TextCell {
  const char* text;
  int length;
  CellSize size;
  bool bold;
  bool underline;
};

// The text cell of slot line (line, slot), both inside the layout; page set 0 must be selected.
inline TextCell text_cell(int line, int slot) {
  const LayoutItem& item = l_def[line].item[slot];
  const char* text = slot_line_ready(line, slot);
  CellSize size = CellSize::kStandard;
  if (item.size == kSizeWide) size = item.height == 2 ? CellSize::kQuad : CellSize::kWide;
  if (item.size == kSizeReduced) size = CellSize::kReduced;
  return {text, static_cast<int>(strnlen(text, kSlotLimit)), size, item.bold != 0,
          item.underline != 0};
}
