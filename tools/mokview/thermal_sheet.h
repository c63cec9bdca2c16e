// The part of a sheet of the print stream that one thermal label shows.
#pragma once
#include "render/page_image.h"
#include "tools/mokview/thermal_raster.h"

namespace mokview {

// The stream dots of a character column: a label without a given stock is a whole number of them
// wide.
constexpr int kLabelColumnDots = 16;

// Where a sheet's ink ends: one past its rightmost inked dot column and one past its lowest inked
// dot row, both 0 on a blank sheet. Only the sheet counts, not the strip below its edge.
struct InkExtent {
  int right = 0;
  int bottom = 0;
};
InkExtent ink_extent(const render::PageImage& sheet);

// The dots of `sheet`, whose ink_extent() is `ink`, that become its label, from the sheet's top
// left corner. For a label of its own size (stock_given false): as long as the paper the sheet
// advanced, or its ink where that reaches lower, and as wide as its ink reaches, rounded up to
// whole character columns (within the sheet); a blank sheet gives one character column by at least
// one column's dots. For a given stock: the ink alone, which must fit it (0 x 0 for a blank sheet).
// The view borrows the sheet.
RasterView label_area(const render::PageImage& sheet, const InkExtent& ink, bool stock_given);

}  // namespace mokview
