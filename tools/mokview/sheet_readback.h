// The read-back of one rendered sheet: every region of ink decoded, one line per symbol, as
// mokview --verify prints them.
#pragma once
#include <string>
#include <vector>

#include "render/page_image.h"

namespace mokview {

// One line of the read-back, without its line end.
struct ReadBackLine {
  std::string text;     // "sheet S, column C, row R: SYMBOLOGY: TEXT", or for a region that
                        // reads as nothing "sheet S, column C, row R: nothing read (W x H dots)"
  bool unread = false;  // the line names a region that read as nothing
};

// Reads back `sheet` (rendered with graphics only), sheet number `sheet_number` from 1: its
// regions in reading order, each region's symbols in the decoders' order. C is the character
// column from 1 and R the dot row from 1 of the region's top left.
std::vector<ReadBackLine> read_back_sheet(const render::PageImage& sheet, long sheet_number);

}  // namespace mokview
