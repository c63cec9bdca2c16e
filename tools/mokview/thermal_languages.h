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

// Appends "X,Y,BYTES,ROWS", the place and size of an image as TSPL's BITMAP and EPL2's GW take
// them: the image's corner on the stock, bytes a row, rows.
void append_image_head(std::string& out, const LabelGeometry& geometry, size_t bytes, int rows);
// Appends the image's rows, `bytes` a row, with ink as 0 bits (TSPL and EPL2 burn a 0); the bits
// past the image's width in a row's last byte stay 1 (no ink).
void append_rows_ink_as_zero(std::string& out, const RasterView& image, size_t bytes);

}  // namespace mokview
