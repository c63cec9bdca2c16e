#include "render/page_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace render {

void PageImage::reset(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, static_cast<int>(kSpillRows));
  stride_ = (width_ + 7) / 8;
  bits_.assign(static_cast<size_t>(stride_) * (height_ + kSpillRows), 0);
  strip_used_ = false;
  advanced_ = 0;
}

bool PageImage::set(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ + kSpillRows) return false;
  bits_[static_cast<size_t>(y) * stride_ + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
  if (y >= height_) strip_used_ = true;
  return true;
}

void PageImage::set_column(int x, int y, unsigned mask) {
  if (x < 0 || x >= width_) return;
  const int rows = height_ + kSpillRows;
  mask &= 0xFFFFu;
  if (y < 0) {
    if (y <= -16) return;
    mask >>= -y;
    y = 0;
  }
  if (y >= rows) return;
  if (y + 16 > rows) mask &= (1u << (rows - y)) - 1;
  if (mask == 0) return;
  // The lowest row with ink decides whether the strip below the sheet was reached.
  if (y + (31 - __builtin_clz(mask)) >= height_) strip_used_ = true;
  uint8_t* p = bits_.data() + static_cast<size_t>(y) * stride_ + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
  for (; mask != 0; mask &= mask - 1) {
    p[static_cast<size_t>(__builtin_ctz(mask)) * stride_] |= bit;
  }
}

namespace {

// Row j (0 to 7) of the eight columns packed in `packed`, column i in byte 7 - i and the dot of
// row j in its bit j: bit 7 - i of the result is column i's dot.
inline uint8_t gather_row(uint64_t packed, int j) {
  return static_cast<uint8_t>(((packed >> j) & 0x0101010101010101ull) * 0x0102040810204080ull >>
                              56);
}

// ORs the eight bytes of `word`, its top byte first, into p[0] to p[7].
inline void or_big_endian(uint8_t* p, uint64_t word) {
  uint64_t bytes;
  std::memcpy(&bytes, p, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  bytes |= word;
  std::memcpy(p, &bytes, 8);
}

}  // namespace

void PageImage::set_columns(long x, int y, const uint16_t* masks, size_t count) {
  const int rows = height_ + kSpillRows;
  size_t i = 0;
  // The eight-at-a-time path only where all 16 rows and all eight columns are on the image.
  const bool rows_inside = y >= 0 && y + 16 <= rows;
  for (; i < count; ++i) {
    const long at = x + static_cast<long>(i);
    if (rows_inside && at >= 0 && at % 8 == 0 && count - i >= 8 && at + 8 <= width_) {
      uint64_t lo = 0;
      uint64_t hi = 0;
      for (int k = 0; k < 8; ++k) {
        lo |= static_cast<uint64_t>(masks[i + k] & 0xFFu) << (8 * (7 - k));
        hi |= static_cast<uint64_t>(masks[i + k] >> 8) << (8 * (7 - k));
      }
      i += 7;
      if ((lo | hi) == 0) continue;
      uint8_t* p = bits_.data() + static_cast<size_t>(y) * stride_ + at / 8;
      for (int j = 0; j < 8; ++j, p += stride_) *p |= gather_row(lo, j);
      for (int j = 0; j < 8; ++j, p += stride_) *p |= gather_row(hi, j);
      // The lowest row with ink decides whether the strip below the sheet was reached.
      int lowest = 0;
      for (int k = 0; k < 8; ++k) {
        const unsigned m = masks[i - 7 + k];
        if (m != 0) lowest = std::max(lowest, 31 - __builtin_clz(m));
      }
      if (y + lowest >= height_) strip_used_ = true;
      continue;
    }
    if (at > INT32_MAX) break;
    if (masks[i] != 0) set_column(static_cast<int>(at), y, masks[i]);
  }
}

void PageImage::set_pattern(int x, int y, uint64_t hi, uint64_t lo) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_ + kSpillRows || (hi | lo) == 0) return;
  if (y >= height_) strip_used_ = true;
  const unsigned shift = static_cast<unsigned>(x % 8);
  if (shift != 0) {
    lo = lo >> shift | hi << (64 - shift);
    hi >>= shift;
  }
  uint8_t* r = bits_.data() + static_cast<size_t>(y) * stride_;
  // The last byte of the row keeps its padding clear: dots past the edge are dropped.
  const uint8_t edge = static_cast<uint8_t>(0xFFu << ((8 - width_ % 8) % 8));
  int at = x / 8;
  if (at + 16 < stride_) {
    // All 16 bytes lie before the row's last byte: two words, most significant byte first.
    or_big_endian(r + at, hi);
    if (lo != 0) or_big_endian(r + at + 8, lo);
    return;
  }
  for (int k = 0; k < 16 && (hi | lo) != 0 && at < stride_; ++k, ++at) {
    uint8_t b = static_cast<uint8_t>(hi >> 56);
    if (at == stride_ - 1) b &= edge;
    r[at] |= b;
    hi = hi << 8 | lo >> 56;
    lo <<= 8;
  }
}

void PageImage::set_span(int x0, int x1, int y) {
  if (y < 0 || y >= height_ + kSpillRows) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  if (y >= height_) strip_used_ = true;
  uint8_t* r = bits_.data() + static_cast<size_t>(y) * stride_;
  const int first = x0 / 8;
  const int last = (x1 - 1) / 8;
  const uint8_t head = static_cast<uint8_t>(0xFFu >> (x0 % 8));
  const uint8_t tail = static_cast<uint8_t>(0xFFu << (7 - (x1 - 1) % 8));
  if (first == last) {
    r[first] |= static_cast<uint8_t>(head & tail);
    return;
  }
  r[first] |= head;
  for (int i = first + 1; i < last; ++i) r[i] = 0xFF;
  r[last] |= tail;
}

bool PageImage::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ + kSpillRows) return false;
  return (bits_[static_cast<size_t>(y) * stride_ + x / 8] & (0x80u >> (x % 8))) != 0;
}

bool PageImage::has_ink() const {
  const size_t n = static_cast<size_t>(stride_) * height_;
  for (size_t i = 0; i < n; ++i) {
    if (bits_[i] != 0) return true;
  }
  return false;
}

void PageImage::next_sheet() {
  const size_t sheet = static_cast<size_t>(stride_) * height_;
  const size_t strip = static_cast<size_t>(stride_) * kSpillRows;
  advanced_ = 0;
  if (!strip_used_) {
    std::memset(bits_.data(), 0, sheet);
    return;
  }
  std::memcpy(bits_.data(), bits_.data() + sheet, strip);
  std::memset(bits_.data() + strip, 0, sheet);
  strip_used_ = false;
}

}  // namespace render
