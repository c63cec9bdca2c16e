// The places of a sheet that hold graphics: ink gathered into regions, each a symbol (or a few
// that stand close together) to be read back.
#pragma once
#include <vector>

#include "render/page_image.h"

namespace mokview {

// A rectangle of the sheet in dots: columns x0 to x1 - 1, rows y0 to y1 - 1.
struct InkRegion {
  int x0, y0, x1, y1;
};

// The regions of ink on the sheet (not its strip: that is the next sheet's top), in reading order
// (top to bottom, then left to right): ink dots closer than a symbol's widest gap between bars (24
// dot columns across, 8 dot rows down) belong to one region.
std::vector<InkRegion> find_ink_regions(const render::PageImage& sheet);

}  // namespace mokview
