/*
 * Enlarges a 1-bit image by nearest neighbour, one source byte at a time. The constructor turns
 * the column boundaries from first_dot() into tables of expanded bytes, one set for each phase of
 * the repeating width pattern; scale() looks up each byte, shifts the results together and emits
 * whole bytes. Rows go the other way, from printer dot to stream row through nearest_source(). The
 * two mappings must agree, or the output height would reach past the last source row.
 */
#include "tools/mokview/thermal_scale.h"

#include <cstring>
#include <numeric>

namespace mokview {
namespace {

// a / b rounded up, for b > 0 and any a.
long ceil_div(long a, long b) {
  // Integer division truncates toward zero, which already rounds a negative quotient up: -160 /
  // 320 gives 0.
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// The first printer dot whose nearest stream dot is `source` or beyond: the least i with
// floor((2i + 1) * source_dpi / (2 * printer_dpi)) >= source.
long first_dot(long source, int source_dpi, int printer_dpi) {
  // At 203 dpi, stream columns 1 and 2 begin at ceil(246 / 320) = 1 and ceil(652 / 320) = 3, so
  // column 1 is two dots wide.
  return ceil_div(2 * source * printer_dpi - source_dpi, 2L * source_dpi);
}

// The stream dot nearest to printer dot i.
long nearest_source(long i, int source_dpi, int printer_dpi) {
  return (2 * i + 1) * source_dpi / (2L * printer_dpi);
}

bool blank(const uint8_t* row, size_t bytes, uint8_t last_mask) {
  if (bytes == 0) return true;
  for (size_t i = 0; i + 1 < bytes; ++i) {
    if (row[i] != 0) return false;
  }
  return (row[bytes - 1] & last_mask) == 0;
}

}  // namespace

int printer_dots(int source, int source_dpi, int printer_dpi) {
  if (source <= 0) return 0;
  return static_cast<int>(first_dot(source, source_dpi, printer_dpi));
}

DotScaler::DotScaler(int printer_dpi) : dpi_(printer_dpi) {
  // Column widths repeat every kStreamDpiX / gcd columns; a phase is a source byte of that
  // cycle.
  const int columns = kStreamDpiX / std::gcd(printer_dpi, kStreamDpiX);
  // At 203 dpi the cycle is 160 columns, or 20 bytes; at 300 dpi it is 8 columns, or 1 byte.
  period_ = std::lcm(columns, 8) / 8;
  bits_.resize(period_);
  expand_.assign(static_cast<size_t>(period_) * 256, 0);
  for (int p = 0; p < period_; ++p) {
    int widths[8];
    int total = 0;
    for (int j = 0; j < 8; ++j) {
      const long c = 8L * p + j;
      widths[j] =
          static_cast<int>(first_dot(c + 1, kStreamDpiX, dpi_) - first_dot(c, kStreamDpiX, dpi_));
      total += widths[j];
    }
    bits_[p] = static_cast<uint8_t>(total);
    for (int v = 0; v < 256; ++v) {
      // At most four dots a column keep the expansion of eight columns within 32 bits.
      uint32_t e = 0;
      for (int j = 0; j < 8; ++j) {
        const uint32_t ones = (1u << widths[j]) - 1;
        e = (e << widths[j]) | (((v >> (7 - j)) & 1) ? ones : 0);
      }
      expand_[static_cast<size_t>(p) * 256 + v] = e;
    }
  }
}

void DotScaler::scale(const RasterView& source, Raster& out) const {
  out.reset(printer_dots(source.width, kStreamDpiX, dpi_),
            printer_dots(source.height, kStreamDpiY, dpi_));
  if (out.width() == 0 || out.height() == 0) return;
  const size_t in_bytes = static_cast<size_t>(source.width + 7) / 8;
  const uint8_t last_mask = last_byte_mask(source.width);
  const size_t out_bytes = out.stride();
  // No source row is -1, so row 0 never copies from a row above it.
  long previous = -1;
  for (int y = 0; y < out.height(); ++y) {
    const long from = nearest_source(y, kStreamDpiY, dpi_);
    uint8_t* dst = out.row(y);
    if (from == previous) {
      std::memcpy(dst, out.row(y - 1), out_bytes);
      continue;
    }
    previous = from;
    const uint8_t* src = source.row(static_cast<int>(from));
    if (blank(src, in_bytes, last_mask)) continue;  // rows start blank
    uint64_t pending = 0;
    int count = 0;
    size_t o = 0;
    int phase = 0;
    for (size_t b = 0; b < in_bytes && o < out_bytes; ++b) {
      const uint8_t v = b + 1 == in_bytes ? static_cast<uint8_t>(src[b] & last_mask) : src[b];
      const int k = bits_[phase];
      // At most 7 dots wait from the byte before and at most 32 join them, so 64 bits hold both.
      pending = (pending << k) | expand_[static_cast<size_t>(phase) * 256 + v];
      count += k;
      while (count >= 8 && o < out_bytes) {
        count -= 8;
        dst[o++] = static_cast<uint8_t>(pending >> count);
      }
      pending &= (uint64_t{1} << count) - 1;
      if (++phase == period_) phase = 0;
    }
    // The leftover dots belong at the high end of the last byte: 3 of them shift left by 5.
    if (count > 0 && o < out_bytes) dst[o] = static_cast<uint8_t>(pending << (8 - count));
    dst[out_bytes - 1] &= last_byte_mask(out.width());
  }
}

}  // namespace mokview
