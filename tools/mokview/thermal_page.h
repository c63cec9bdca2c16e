// Pages of the print stream as labels of one thermal printer language, one after another: each
// page's dots scaled to the printer's and written as one label. The scaler's maps and the
// image's rows are kept from page to page, so memory stays flat in the number of pages.
#pragma once
#include <string>

#include "tools/mokview/thermal_label.h"
#include "tools/mokview/thermal_raster.h"
#include "tools/mokview/thermal_scale.h"

namespace mokview {

class ThermalPageEncoder {
 public:
  // `settings` must have passed the checks of thermal_label.h (the dpi among them).
  explicit ThermalPageEncoder(const LabelSettings& settings);

  // Scales `page` (stream dots, 160 x 120 per inch) and appends its label to `out`. When the
  // image with its offset does not fit the stock, appends nothing and returns false;
  // misfit_text() then names both sizes.
  bool encode(const RasterView& page, std::string& out);

  // The last page's stock and placement, and its image in printer dots.
  const LabelGeometry& geometry() const { return geometry_; }
  const Raster& image() const { return image_; }
  // "the content is W x H mm, the label W x H mm": the last page's image with its offset and
  // the stock, in millimetres with one decimal.
  std::string misfit_text() const;

 private:
  LabelSettings settings_;
  DotScaler scaler_;
  Raster image_;
  LabelGeometry geometry_;
};

}  // namespace mokview
