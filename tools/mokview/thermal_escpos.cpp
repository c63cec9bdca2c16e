// ESC/POS, after the Epson ESC/POS command reference:
//   ESC @                      initializes the printer
//   GS P x y                   motion units 1/x and 1/y inch (0 keeps the default); the
//                              vertical unit is ESC J's
//   GS ( K 2 0 49 m            print density: m 250 to 255 lighter (-6 to -1), 0 standard,
//                              1 to 6 darker
//   GS ( K 2 0 50 m            print speed 1 (slowest) to 9
//   ESC J n                    prints and feeds n vertical motion units (0 to 255)
//   GS v 0 m xL xH yL yH d...  raster bit image, m 0 (normal): xL + xH x 256 bytes across,
//                              yL + yH x 256 rows (1 to 2303), the most significant bit the
//                              leftmost dot, 1 = a dot printed
//   GS V 66 n                  feeds to the cutting position (plus n units) and cuts
//   FF                         on label stock, feeds to the start of the next label
// The image goes in blocks of at most 255 rows; the rows below its last ink and the stock below
// it are fed with ESC J, and a horizontal offset is blank dots at the left of each row.
#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/mokview/thermal_languages.h"

namespace mokview {
namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
constexpr char kFormFeed = 0x0C;
constexpr int kBlockRows = 255;
constexpr int kMaxFeed = 255;
constexpr int kMaxMotionUnit = 255;

// The printer dots in one vertical motion unit: the least whole number that brings the unit's
// denominator (GS P's y) within 255.
int dots_per_unit(int dpi) {
  int k = 1;
  while (dpi / k > kMaxMotionUnit || dpi % k != 0) ++k;
  return k;
}

void feed(std::string& out, int dots, int per_unit) {
  int units = (dots + per_unit / 2) / per_unit;
  while (units > 0) {
    const int n = std::min(units, kMaxFeed);
    out += kEsc;
    out += 'J';
    out += static_cast<char>(n);
    units -= n;
  }
}

void select_k(std::string& out, int function, int m) {
  out += kGs;
  out += "(K";
  out += static_cast<char>(2);
  out += static_cast<char>(0);
  out += static_cast<char>(function);
  out += static_cast<char>(m < 0 ? 256 + m : m);
}

bool row_blank(const uint8_t* row, size_t bytes, uint8_t mask) {
  for (size_t i = 0; i + 1 < bytes; ++i) {
    if (row[i] != 0) return false;
  }
  return (row[bytes - 1] & mask) == 0;
}

}  // namespace

void encode_escpos(const LabelSettings& settings, const LabelGeometry& geometry,
                   const RasterView& image, std::string& out) {
  const int per_unit = dots_per_unit(settings.dpi);
  out += kEsc;
  out += '@';
  out += kGs;
  out += 'P';
  out += static_cast<char>(0);
  out += static_cast<char>(settings.dpi / per_unit);
  if (settings.darkness) select_k(out, 49, *settings.darkness);
  if (settings.speed) select_k(out, 50, *settings.speed);

  const size_t in_bytes = static_cast<size_t>(image.width + 7) / 8;
  const uint8_t mask = in_bytes ? last_byte_mask(image.width) : 0;
  int last_ink = -1;
  for (int y = image.height - 1; y >= 0 && in_bytes > 0; --y) {
    if (!row_blank(image.row(y), in_bytes, mask)) {
      last_ink = y;
      break;
    }
  }
  int fed = 0;  // dots of the stock passed so far
  if (last_ink >= 0) {
    feed(out, geometry.y, per_unit);
    fed = geometry.y;
    const int shift = geometry.x % 8;
    const size_t lead = static_cast<size_t>(geometry.x / 8);
    const size_t out_bytes = static_cast<size_t>(geometry.x + image.width + 7) / 8;
    std::vector<uint8_t> line(out_bytes);
    for (int top = 0; top <= last_ink; top += kBlockRows) {
      const int rows = std::min(kBlockRows, last_ink + 1 - top);
      out += kGs;
      out += 'v';
      out += '0';
      out += static_cast<char>(0);
      out += static_cast<char>(out_bytes & 0xFF);
      out += static_cast<char>(out_bytes >> 8);
      out += static_cast<char>(rows & 0xFF);
      out += static_cast<char>(rows >> 8);
      for (int y = top; y < top + rows; ++y) {
        const uint8_t* src = image.row(y);
        std::fill(line.begin(), line.end(), 0);
        for (size_t i = 0; i < in_bytes; ++i) {
          const uint8_t v = i + 1 == in_bytes ? static_cast<uint8_t>(src[i] & mask) : src[i];
          line[lead + i] |= static_cast<uint8_t>(v >> shift);
          if (shift != 0 && lead + i + 1 < out_bytes) {
            line[lead + i + 1] |= static_cast<uint8_t>(v << (8 - shift));
          }
        }
        out.append(reinterpret_cast<const char*>(line.data()), out_bytes);
      }
    }
    fed += last_ink + 1;
  }
  if (settings.escpos_end == EscPosEnd::kFormFeed) {
    out += kFormFeed;
    return;
  }
  feed(out, geometry.height - fed, per_unit);
  out += kGs;
  out += 'V';
  out += static_cast<char>(66);
  out += static_cast<char>(0);
}

}  // namespace mokview
