// The four printer languages behind encode_label(), one file each.
#pragma once
#include <string>

#include "tools/mokview/thermal_raster.h"
#include "tools/mokview/thermal_settings.h"

namespace mokview {

// Each appends one label to `out`: `image` clipped to the stock of `geometry`.
void encode_zpl(const LabelSettings& settings, const LabelGeometry& geometry,
                const RasterView& image, std::string& out);
void encode_tspl(const LabelSettings& settings, const LabelGeometry& geometry,
                 const RasterView& image, std::string& out);
void encode_epl(const LabelSettings& settings, const LabelGeometry& geometry,
                const RasterView& image, std::string& out);
void encode_escpos(const LabelSettings& settings, const LabelGeometry& geometry,
                   const RasterView& image, std::string& out);

// The part of `image` that lies on the stock when its top left corner is at (x, y) of a stock
// width x height dots: the same rows, fewer of them and fewer dots across where it overhangs.
RasterView clip_to_stock(const RasterView& image, const LabelGeometry& geometry);

// Appends the decimal digits of `value`.
void append_number(std::string& out, long value);

}  // namespace mokview
