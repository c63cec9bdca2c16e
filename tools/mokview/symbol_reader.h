// Reads the symbols of one region of a sheet with independent decoders: libzbar (EAN, Code 128,
// GS1-128, ITF, Code 39, Codabar, QR Code), the customer barcode reader, then libdmtx (Data
// Matrix).
#pragma once
#include <string>
#include <vector>

#include "render/page_image.h"
#include "tools/mokview/ink_regions.h"

namespace mokview {

struct SymbolRead {
  std::string symbology;  // EAN-13, EAN-8, Codabar, Code39, Code128, GS1-128, ITF, QR,
                          // DataMatrix, Customer
  std::string text;       // UTF-8; a GS1 group separator shown as <GS>
};

// Every symbol the decoders find in the region (the sheet's dots are 160 per inch across and
// 120 down: the region is drawn with square dots first). Empty when nothing reads.
std::vector<SymbolRead> read_region(const render::PageImage& sheet, const InkRegion& region);

}  // namespace mokview
