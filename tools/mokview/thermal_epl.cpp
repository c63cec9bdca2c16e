// EPL2, after the Zebra EPL2 Programmer's Manual; every command line ends with LF:
//   (LF)            a line feed first, which ends anything an earlier job left unfinished
//   N               clears the image buffer
//   qp1             label width in dots
//   Qp1,p2          form length and gap in dots (p2 0 is continuous stock)
//   Sp1             speed select
//   Dp1             density, 0 to 15
//   Rp1,p2          reference point; 0,0 so that one left by an earlier job does not shift us
//   GWp1,p2,p3,p4,DATA
//                   direct graphic write at p1,p2: p3 bytes across, p4 lines, then p3 x p4
//                   bytes, the most significant bit the leftmost dot, 0 = a black dot
//   Pp1[,p2]        print p1 label sets, p2 copies of each
#include "tools/mokview/thermal_languages.h"

namespace mokview {

void encode_epl(const LabelSettings& settings, const LabelGeometry& geometry,
                const RasterView& image, std::string& out) {
  out += "\nN\nq";
  append_number(out, geometry.width);
  out += "\nQ";
  append_number(out, geometry.height);
  out += ',';
  append_number(out, mm_to_dots(settings.gap_mm, settings.dpi));
  out += '\n';
  if (settings.speed) {
    out += 'S';
    append_number(out, *settings.speed);
    out += '\n';
  }
  if (settings.darkness) {
    out += 'D';
    append_number(out, *settings.darkness);
    out += '\n';
  }
  out += "R0,0\n";
  const size_t bytes = static_cast<size_t>(image.width + 7) / 8;
  if (bytes > 0 && image.height > 0) {
    out += "GW";
    append_image_head(out, geometry, bytes, image.height);
    out += ',';
    append_rows_ink_as_zero(out, image, bytes);
    out += '\n';
  }
  out += "P1";
  if (settings.copies != 1) {
    out += ',';
    append_number(out, settings.copies);
  }
  out += '\n';
}

}  // namespace mokview
