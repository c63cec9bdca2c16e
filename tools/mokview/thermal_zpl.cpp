// ZPL II, after the Zebra ZPL II Programming Guide:
//   ~SD##            set darkness, 00 to 30 (a control command, so it stands before ^XA)
//   ^XA ... ^XZ      start and end of the label format
//   ^LHx,y           label home; 0,0 so that a home left by an earlier job does not shift us
//   ^PWa             print width in dots
//   ^LLy             label length in dots
//   ^PRp             print rate, 1 to 14 inches per second
//   ^FOx,y           field origin
//   ^GFA,b,c,d,data  graphic field, ASCII hexadecimal: b = c = the field's bytes, d = bytes per
//                    row, each byte two hexadecimal digits, 1 = a dot printed. With Zebra's
//                    ASCII compression (the guide's "alternative data compression scheme") G to
//                    Y repeat the next digit 1 to 19 times, g to z 20 to 400 times, "," fills the
//                    row with 0, "!" fills it with 1, ":" repeats the previous row.
//   ^FS              field separator
//   ^PQq             print quantity
// b and c are at most 99999, so a larger image goes as several graphic fields of whole rows,
// one under the other.
#include <algorithm>
#include <cstring>

#include "tools/mokview/thermal_languages.h"

namespace mokview {
namespace {

constexpr long kMaxFieldBytes = 99999;
constexpr char kHex[] = "0123456789ABCDEF";

// The row's bytes, the dots beyond the width cleared.
void copy_row(const uint8_t* src, size_t bytes, uint8_t last_mask, uint8_t* dst) {
  std::memcpy(dst, src, bytes);
  if (bytes > 0) dst[bytes - 1] &= last_mask;
}

void append_hex_row(const uint8_t* row, size_t bytes, std::string& out) {
  const size_t at = out.size();
  out.resize(at + 2 * bytes);
  char* p = out.data() + at;
  for (size_t i = 0; i < bytes; ++i) {
    *p++ = kHex[row[i] >> 4];
    *p++ = kHex[row[i] & 15];
  }
}

// `count` repeats of hexadecimal digit `digit` (count >= 1).
void append_run(char digit, long count, std::string& out) {
  while (count > 0) {
    if (count <= 2) {
      out.append(static_cast<size_t>(count), digit);
      return;
    }
    long n = count > 419 ? 400 : count;  // one g..z and one G..Y make at most 419
    count -= n;
    if (n >= 20) out += static_cast<char>('g' + n / 20 - 1);
    if (n % 20 != 0) out += static_cast<char>('G' + n % 20 - 1);
    out += digit;
  }
}

int nibble(const uint8_t* row, size_t i) {
  return (i & 1) ? row[i >> 1] & 15 : row[i >> 1] >> 4;
}

void append_compressed_row(const uint8_t* row, size_t bytes, std::string& out) {
  const size_t nibbles = 2 * bytes;
  // The row's tail of 0 or F digits is "," or "!" when it starts on a byte.
  size_t end = nibbles;
  const int last = nibbles ? nibble(row, nibbles - 1) : 0;
  if (last == 0 || last == 15) {
    while (end > 0 && nibble(row, end - 1) == last) --end;
    if (end & 1) ++end;  // the fill starts on a byte; the odd digit goes as it is
  }
  size_t i = 0;
  while (i < end) {
    const int d = nibble(row, i);
    size_t j = i + 1;
    const uint8_t same = static_cast<uint8_t>(d * 17);
    if ((i & 1) == 0 && row[i >> 1] == same) {
      // Whole bytes of the same two digits at once (end is even).
      j = i + 2;
      while (j < end && row[j >> 1] == same) j += 2;
    }
    while (j < end && nibble(row, j) == d) ++j;
    append_run(kHex[d], static_cast<long>(j - i), out);
    i = j;
  }
  if (end < nibbles) out += last == 0 ? ',' : '!';
}

}  // namespace

void encode_zpl(const LabelSettings& settings, const LabelGeometry& geometry,
                const RasterView& image, std::string& out) {
  if (settings.darkness) {
    const int d = *settings.darkness;
    out += "~SD";
    out += static_cast<char>('0' + d / 10);
    out += static_cast<char>('0' + d % 10);
    out += '\n';
  }
  out += "^XA\n^LH0,0\n^PW";
  append_number(out, geometry.width);
  out += "\n^LL";
  append_number(out, geometry.height);
  out += '\n';
  if (settings.speed) {
    out += "^PR";
    append_number(out, *settings.speed);
    out += '\n';
  }
  const size_t bytes = static_cast<size_t>(image.width + 7) / 8;
  if (bytes > 0 && image.height > 0) {
    const uint8_t mask = last_byte_mask(image.width);
    const int rows_per_field = static_cast<int>(kMaxFieldBytes / static_cast<long>(bytes));
    std::string previous(bytes, '\0');
    std::string current(bytes, '\0');
    auto* prev = reinterpret_cast<uint8_t*>(previous.data());
    auto* cur = reinterpret_cast<uint8_t*>(current.data());
    for (int top = 0; top < image.height; top += rows_per_field) {
      const int rows = std::min(rows_per_field, image.height - top);
      const long total = static_cast<long>(bytes) * rows;
      out += "^FO";
      append_number(out, geometry.x);
      out += ',';
      append_number(out, geometry.y + top);
      out += "^GFA,";
      append_number(out, total);
      out += ',';
      append_number(out, total);
      out += ',';
      append_number(out, static_cast<long>(bytes));
      out += ',';
      for (int y = top; y < top + rows; ++y) {
        copy_row(image.row(y), bytes, mask, cur);
        if (settings.zpl_data == ZplData::kHex) {
          append_hex_row(cur, bytes, out);
          continue;
        }
        if (y > top && std::memcmp(cur, prev, bytes) == 0) {
          out += ':';
        } else {
          append_compressed_row(cur, bytes, out);
        }
        std::swap(cur, prev);
      }
      out += "^FS\n";
    }
  }
  if (settings.copies != 1) {
    out += "^PQ";
    append_number(out, settings.copies);
    out += '\n';
  }
  out += "^XZ\n";
}

}  // namespace mokview
