// TSPL/TSPL2, after the TSC TSPL/TSPL2 Programming Manual; every command line ends with CR LF:
//   SIZE m mm,n mm        label width and length
//   GAP m mm,n mm         the gap between labels and its offset (0 mm); GAP 0,0 is continuous
//   SPEED n               print speed in inches per second
//   DENSITY n             darkness, 0 to 15
//   REFERENCE x,y         the origin; 0,0 so that an origin left by an earlier job does not
//                         shift us
//   CLS                   clears the image buffer
//   BITMAP x,y,width,height,mode,data
//                         width in bytes, height in dots, mode 0 overwrites; the data are
//                         width x height bytes, the leftmost dot in the high bit, 0 = a dot
//                         printed
//   PRINT m[,n]           m label sets, n copies of each
#include <cmath>
#include <cstdio>

#include "tools/mokview/thermal_languages.h"

namespace mokview {
namespace {

// Millimetres with at most two decimals, no trailing zeros: "50", "50.8", "25.45".
void append_mm(std::string& out, double mm) {
  long hundredths = std::lround(mm * 100);
  append_number(out, hundredths / 100);
  const long rest = hundredths % 100;
  if (rest == 0) return;
  out += '.';
  out += static_cast<char>('0' + rest / 10);
  if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
}

double dots_to_mm(int dots, int dpi) {
  return dots * 25.4 / dpi;
}

}  // namespace

void encode_tspl(const LabelSettings& settings, const LabelGeometry& geometry,
                 const RasterView& image, std::string& out) {
  out += "SIZE ";
  append_mm(out,
            settings.width_mm > 0 ? settings.width_mm : dots_to_mm(geometry.width, settings.dpi));
  out += " mm,";
  append_mm(
      out, settings.height_mm > 0 ? settings.height_mm : dots_to_mm(geometry.height, settings.dpi));
  out += " mm\r\nGAP ";
  append_mm(out, settings.gap_mm);
  out += " mm,0 mm\r\n";
  if (settings.speed) {
    out += "SPEED ";
    append_number(out, *settings.speed);
    out += "\r\n";
  }
  if (settings.darkness) {
    out += "DENSITY ";
    append_number(out, *settings.darkness);
    out += "\r\n";
  }
  out += "REFERENCE 0,0\r\nCLS\r\n";
  const size_t bytes = static_cast<size_t>(image.width + 7) / 8;
  if (bytes > 0 && image.height > 0) {
    out += "BITMAP ";
    append_image_head(out, geometry, bytes, image.height);
    out += ",0,";
    append_rows_ink_as_zero(out, image, bytes);
    out += "\r\n";
  }
  out += "PRINT 1";
  if (settings.copies != 1) {
    out += ',';
    append_number(out, settings.copies);
  }
  out += "\r\n";
}

}  // namespace mokview
