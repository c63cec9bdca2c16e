/*
 * Turns one page after another into labels: encode() scales the page, places it, checks the fit
 * and only then writes commands, leaving image and geometry behind for misfit_text() to read.
 */
#include "tools/mokview/thermal_page.h"

#include <cstdio>

namespace mokview {

ThermalPageEncoder::ThermalPageEncoder(const LabelSettings& settings)
    : settings_(settings), scaler_(settings.dpi) {}

bool ThermalPageEncoder::encode(const RasterView& page, std::string& out) {
  scaler_.scale(page, image_);
  geometry_ = label_geometry(settings_, image_.width(), image_.height());
  // encode_label() would clip an overhanging image without a word, so this return is what keeps
  // cut-off labels out.
  if (!geometry_.fits) return false;
  encode_label(settings_, image_.view(), out);
  return true;
}

std::string ThermalPageEncoder::misfit_text() const {
  const double mm = 25.4 / settings_.dpi;
  char text[128];
  std::snprintf(text, sizeof text, "the content is %.1f x %.1f mm, the label %.1f x %.1f mm",
                (geometry_.x + image_.width()) * mm, (geometry_.y + image_.height()) * mm,
                geometry_.width * mm, geometry_.height * mm);
  return text;
}

}  // namespace mokview
