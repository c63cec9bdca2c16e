// Test-side readers of the four thermal printer languages, written from their command
// references (Zebra ZPL II Programming Guide, TSC TSPL/TSPL2 Programming Manual, Zebra EPL2
// Programmer's Manual, Epson ESC/POS reference): each parses one label back into the dots it
// prints, on a page the size of the stock.
#pragma once
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/mokview/thermal_raster.h"

namespace mokview::test {

// Each decoder walks the command string once with an index, matches the command at that position
// and stores its values in a Decoded. Graphics go through blit onto the page, at once in TSPL and
// EPL, but after the whole label is read in ZPL and ESC/POS. Set ok is reached only past the final
// check of the stream; on any other return error says what stopped the reading and the remaining
// fields hold whatever was read up to there. An optional field stays empty when its command never
// came, which tells an absent setting from a zero.
struct Decoded {
  bool ok = false;
  std::string error;
  int width = 0;  // the stock in dots
  int height = 0;
  Raster page;  // 1 = ink
  long copies = 1;
  std::optional<long> darkness;
  std::optional<long> speed;
  std::optional<long> gap;  // dots (EPL) or hundredths of a millimetre (TSPL)
  int images = 0;           // graphics commands seen
};

// Reads an optional sign and digits and leaves i on the first byte after them: "812,1218" from 0
// gives 812 and i = 3, on the comma. Without digits the result is 0, so callers notice a missing
// number only by what follows it.
inline long number_at(const std::string& s, size_t& i) {
  size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return std::strtol(s.substr(start, i - start).c_str(), nullptr, 10);
}

// Draws `bytes` x `rows` bytes of `data` (1 = ink after `invert`) at (x, y) of the page.
inline void blit(Raster& page, int x, int y, long bytes, long rows, const uint8_t* data,
                 bool invert) {
  // Rows are packed with no padding between them, and the top bit of a byte is its leftmost dot:
  // bit 3 from the left of byte 1 at x = 10 lands on 10 + 8 + 3 = 21. Only ink is written, so
  // overlapping images add up.
  for (long r = 0; r < rows; ++r) {
    for (long b = 0; b < bytes; ++b) {
      uint8_t v = data[r * bytes + b];
      if (invert) v = static_cast<uint8_t>(~v);
      for (int k = 0; k < 8; ++k) {
        if ((v >> (7 - k)) & 1) page.set(static_cast<int>(x + b * 8 + k), static_cast<int>(y + r));
      }
    }
  }
}

inline int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Neither the digits A..F nor a..f overlap the repeat letters G..Y and g..z, so one character is
  // enough to tell data from a count.
  return -1;
}

// ^GFA data, plain or with the ASCII compression: G..Y repeat 1..19, g..z 20..400 (counts add
// up), "," fills the row with 0, "!" with 1, ":" repeats the previous row; CR and LF ignored.
inline bool zpl_field_data(const std::string& data, long total, long per_row,
                           std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(total), 0);
  std::vector<int> nibbles;  // of the row being read
  long row = 0;
  // Counts wait here until a digit uses them: "hG3" is 40 + 1 = 41 nibbles of 3.
  long repeat = 0;
  const long row_nibbles = 2 * per_row;
  // Pads the row with fill, packs nibble pairs high half first (A then 5 is 0xA5) and moves to the
  // next row. It returns false, before writing anything, when the row would pass total.
  auto end_row = [&](int fill) {
    while (static_cast<long>(nibbles.size()) < row_nibbles) nibbles.push_back(fill);
    if (row * per_row + per_row > total) return false;
    for (long b = 0; b < per_row; ++b) {
      out[row * per_row + b] = static_cast<uint8_t>(nibbles[2 * b] << 4 | nibbles[2 * b + 1]);
    }
    ++row;
    nibbles.clear();
    return true;
  };
  for (char c : data) {
    if (c == '\r' || c == '\n') continue;
    if (c >= 'G' && c <= 'Y') {
      repeat += c - 'G' + 1;
    } else if (c >= 'g' && c <= 'z') {
      repeat += (c - 'g' + 1) * 20;
    } else if (c == ',' || c == '!') {
      if (nibbles.size() % 2 != 0) return false;  // a fill starts on a byte
      // A full row has already been closed by its last digit, so a fill sign right after it makes
      // a whole new row, not an empty end of the old one.
      if (!end_row(c == ',' ? 0 : 15)) return false;
    } else if (c == ':') {
      // A repeat needs a row above it, must stand at the start of a row and must leave room for
      // the copy.
      if (row == 0 || !nibbles.empty() || (row + 1) * per_row > total) return false;
      for (long b = 0; b < per_row; ++b) out[row * per_row + b] = out[(row - 1) * per_row + b];
      ++row;
    } else {
      const int v = hex_value(c);
      if (v < 0) return false;
      const long n = repeat > 0 ? repeat : 1;
      repeat = 0;
      for (long k = 0; k < n; ++k) {
        nibbles.push_back(v);
        // The check runs for every nibble because one repeat count may run across several rows.
        if (static_cast<long>(nibbles.size()) == row_nibbles && !end_row(0)) return false;
      }
    }
  }
  // Too much data fails earlier, in end_row or at ":"; here a half-read row or missing rows fail.
  return nibbles.empty() && row * per_row == total;
}

inline Decoded decode_zpl(const std::string& s) {
  Decoded d;
  int home_x = 0, home_y = 0, fo_x = 0, fo_y = 0;
  bool started = false, ended = false;
  struct Field {
    int x, y;
    long bytes, rows;
    std::vector<uint8_t> data;
  };
  // Fields are kept until the end because the page can be sized only once both ^PW and ^LL are
  // known, wherever they stand in the label.
  std::vector<Field> fields;
  size_t i = 0;
  while (i < s.size()) {
    const char prefix = s[i];
    if (prefix != '^' && prefix != '~') {
      if (s[i] == '\n' || s[i] == '\r') {
        ++i;
        continue;
      }
      d.error = "stray byte at " + std::to_string(i);
      return d;
    }
    const std::string cmd = s.substr(i + 1, 2);
    i += 3;
    if (prefix == '~' && cmd == "SD") {
      // The darkness is exactly two characters, "~SD08" or "~SD15", so it is cut by length and not
      // read with number_at.
      d.darkness = std::strtol(s.substr(i, 2).c_str(), nullptr, 10);
      i += 2;
    } else if (cmd == "XA") {
      started = true;
    } else if (cmd == "XZ") {
      ended = true;
    } else if (cmd == "LH") {
      home_x = static_cast<int>(number_at(s, i));
      ++i;
      home_y = static_cast<int>(number_at(s, i));
    } else if (cmd == "PW") {
      d.width = static_cast<int>(number_at(s, i));
    } else if (cmd == "LL") {
      d.height = static_cast<int>(number_at(s, i));
    } else if (cmd == "PR") {
      d.speed = number_at(s, i);
    } else if (cmd == "PQ") {
      d.copies = number_at(s, i);
    } else if (cmd == "FO") {
      fo_x = static_cast<int>(number_at(s, i));
      ++i;
      fo_y = static_cast<int>(number_at(s, i));
    } else if (cmd == "FS") {
    } else if (cmd == "GF") {
      if (s.compare(i, 2, "A,") != 0) {
        d.error = "^GF not ASCII";
        return d;
      }
      i += 2;
      const long b = number_at(s, i);
      ++i;
      const long c = number_at(s, i);
      ++i;
      const long per_row = number_at(s, i);
      // Both byte counts must agree, and per_row is tested before the modulo so that it never
      // divides by zero. "240,240,10," means 240 / 10 = 24 rows of 80 dots.
      if (s[i] != ',' || b != c || per_row <= 0 || c % per_row != 0) {
        d.error = "bad ^GFA parameters";
        return d;
      }
      ++i;
      // The data have no length of their own in characters once compressed; they run to the next
      // command prefix, or to the end of the string.
      const size_t end = s.find_first_of("^~", i);
      // The label home is added now, so an ^LH later in the label does not move this field.
      Field f{home_x + fo_x, home_y + fo_y, per_row, c / per_row, {}};
      if (!zpl_field_data(s.substr(i, end - i), c, per_row, f.data)) {
        d.error = "bad ^GFA data";
        return d;
      }
      fields.push_back(std::move(f));
      i = end;
    } else {
      d.error = "unknown command " + cmd;
      return d;
    }
  }
  if (!started || !ended) {
    d.error = "no ^XA ... ^XZ";
    return d;
  }
  d.page.reset(d.width, d.height);
  for (const Field& f : fields) blit(d.page, f.x, f.y, f.bytes, f.rows, f.data.data(), false);
  d.images = static_cast<int>(fields.size());
  d.ok = true;
  return d;
}

// TSPL lines end with CR LF; BITMAP's data are binary, 0 = ink.
inline Decoded decode_tspl(const std::string& s, int dpi) {
  Decoded d;
  size_t i = 0;
  bool printed = false;
  auto mm_at = [&](size_t& at) {
    size_t start = at;
    while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '.')) ++at;
    return std::strtod(s.substr(start, at - start).c_str(), nullptr);
  };
  // Moves i only on a full match, which lets the chain below try one command after another at the
  // same place. A break anywhere in the loop goes to the check after it.
  auto expect = [&](const char* text) {
    const size_t n = std::char_traits<char>::length(text);
    if (s.compare(i, n, text) != 0) return false;
    i += n;
    return true;
  };
  while (i < s.size()) {
    if (expect("SIZE ")) {
      const double w = mm_at(i);
      if (!expect(" mm,")) break;
      const double h = mm_at(i);
      if (!expect(" mm\r\n")) break;
      // Rounding to the nearest dot absorbs the decimals of the millimetres: 101.6 mm at 203 dpi
      // is 812 dots.
      d.width = static_cast<int>(std::lround(w * dpi / 25.4));
      d.height = static_cast<int>(std::lround(h * dpi / 25.4));
      // The page gets its size here and bitmaps are drawn as they are met, so SIZE has to come
      // before BITMAP.
      d.page.reset(d.width, d.height);
    } else if (expect("GAP ")) {
      d.gap = std::lround(mm_at(i) * 100);
      if (!expect(" mm,0 mm\r\n")) break;
    } else if (expect("SPEED ")) {
      d.speed = number_at(s, i);
      if (!expect("\r\n")) break;
    } else if (expect("DENSITY ")) {
      d.darkness = number_at(s, i);
      if (!expect("\r\n")) break;
    } else if (expect("REFERENCE 0,0\r\n") || expect("CLS\r\n")) {
    } else if (expect("BITMAP ")) {
      const long x = number_at(s, i);
      if (!expect(",")) break;
      const long y = number_at(s, i);
      if (!expect(",")) break;
      const long w = number_at(s, i);
      if (!expect(",")) break;
      const long h = number_at(s, i);
      if (!expect(",0,")) break;
      // w is in bytes and h in rows. The data may hold CR LF or any other byte, so their end comes
      // from w * h and not from a search.
      if (i + static_cast<size_t>(w * h) > s.size()) break;
      blit(d.page, static_cast<int>(x), static_cast<int>(y), w, h,
           reinterpret_cast<const uint8_t*>(s.data() + i), true);
      i += static_cast<size_t>(w * h);
      ++d.images;
      if (!expect("\r\n")) break;
    } else if (expect("PRINT 1")) {
      // The 1 is the number of sets and the count after the comma the copies; without it copies
      // stays 1.
      if (expect(",")) d.copies = number_at(s, i);
      if (!expect("\r\n")) break;
      printed = true;
    } else {
      break;
    }
  }
  if (i != s.size() || !printed) {
    d.error = "unreadable at " + std::to_string(i);
    return d;
  }
  d.ok = true;
  return d;
}

// EPL2 lines end with LF; GW's data are binary, 0 = ink.
inline Decoded decode_epl(const std::string& s) {
  Decoded d;
  size_t i = 0;
  bool printed = false, cleared = false;
  auto expect = [&](const char* text) {
    const size_t n = std::char_traits<char>::length(text);
    if (s.compare(i, n, text) != 0) return false;
    i += n;
    return true;
  };
  while (i < s.size()) {
    if (expect("\n")) {
    } else if (expect("N\n")) {
      cleared = true;
    } else if (expect("q")) {
      d.width = static_cast<int>(number_at(s, i));
      if (!expect("\n")) break;
    } else if (expect("Q")) {
      d.height = static_cast<int>(number_at(s, i));
      if (!expect(",")) break;
      d.gap = number_at(s, i);
      if (!expect("\n")) break;
      // Uses the width as read so far, so q has to come before Q, and both before the first GW.
      d.page.reset(d.width, d.height);
    } else if (expect("S")) {
      d.speed = number_at(s, i);
      if (!expect("\n")) break;
    } else if (expect("D")) {
      d.darkness = number_at(s, i);
      if (!expect("\n")) break;
    } else if (expect("R0,0\n")) {
    } else if (expect("GW")) {
      const long x = number_at(s, i);
      if (!expect(",")) break;
      const long y = number_at(s, i);
      if (!expect(",")) break;
      const long w = number_at(s, i);
      if (!expect(",")) break;
      const long h = number_at(s, i);
      if (!expect(",")) break;
      if (i + static_cast<size_t>(w * h) > s.size()) break;
      blit(d.page, static_cast<int>(x), static_cast<int>(y), w, h,
           reinterpret_cast<const uint8_t*>(s.data() + i), true);
      i += static_cast<size_t>(w * h);
      ++d.images;
      if (!expect("\n")) break;
    } else if (expect("P1")) {
      if (expect(",")) d.copies = number_at(s, i);
      if (!expect("\n")) break;
      printed = true;
    } else {
      break;
    }
  }
  // Besides reading every byte, a label must have cleared the image buffer with N and printed with
  // P1.
  if (i != s.size() || !printed || !cleared) {
    d.error = "unreadable at " + std::to_string(i);
    return d;
  }
  d.ok = true;
  return d;
}

// ESC/POS: the page grows as the paper passes; `dpi` gives the dots of GS P's vertical unit.
// `ends_with_cut` is set when the label ends with GS V 66 0, cleared for FF.
inline Decoded decode_escpos(const std::string& s, int dpi, bool* ends_with_cut = nullptr) {
  Decoded d;
  // Read as unsigned, since a plain char may be signed and would turn lengths and feeds of 128 or
  // more negative.
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  int unit = 0;  // dots per vertical motion unit
  int y = 0;
  struct Block {
    int y;
    long bytes, rows;
    size_t at;
  };
  std::vector<Block> blocks;
  long width_bytes = 0;
  bool ended = false;
  while (i < n && !ended) {
    if (p[i] == 0x1B && i + 1 < n && p[i + 1] == '@') {
      i += 2;
    } else if (p[i] == 0x1D && i + 3 < n && p[i + 1] == 'P') {
      // Only units that are a whole number of dots are accepted: at 203 dpi a value of 203 gives 1
      // dot.
      if (p[i + 3] == 0 || dpi % p[i + 3] != 0) break;
      unit = dpi / p[i + 3];
      i += 4;
    } else if (p[i] == 0x1D && i + 6 < n && p[i + 1] == '(' && p[i + 2] == 'K' && p[i + 3] == 2 &&
               p[i + 4] == 0) {
      // The setting is a signed byte: 250 stands for -6.
      const int m = p[i + 6] >= 128 ? p[i + 6] - 256 : p[i + 6];
      if (p[i + 5] == 49) d.darkness = m;
      if (p[i + 5] == 50) d.speed = m;
      i += 7;
    } else if (p[i] == 0x1B && i + 2 < n && p[i + 1] == 'J') {
      // A feed cannot be turned into dots until GS P has set the unit.
      if (unit == 0) break;
      y += p[i + 2] * unit;
      i += 3;
    } else if (p[i] == 0x1D && i + 7 < n && p[i + 1] == 'v' && p[i + 2] == '0' && p[i + 3] == 0) {
      // Sizes come low byte first: 44 and 1 are 44 + 256 = 300.
      const long bytes = p[i + 4] + 256L * p[i + 5];
      const long rows = p[i + 6] + 256L * p[i + 7];
      if (rows < 1 || rows > 2303 || i + 8 + bytes * rows > n) break;
      // Only the position and the offset of the data are kept; the page height is known when the
      // last feed has been read.
      blocks.push_back({y, bytes, rows, i + 8});
      width_bytes = std::max(width_bytes, bytes);
      y += static_cast<int>(rows);
      i += 8 + static_cast<size_t>(bytes * rows);
    } else if (p[i] == 0x1D && i + 3 < n && p[i + 1] == 'V' && p[i + 2] == 66 && p[i + 3] == 0) {
      if (ends_with_cut) *ends_with_cut = true;
      ended = true;
      i += 4;
    } else if (p[i] == 0x0C) {
      if (ends_with_cut) *ends_with_cut = false;
      ended = true;
      i += 1;
    } else {
      break;
    }
  }
  // The loop stops at the first cut or form feed, so bytes after it are an error too.
  if (!ended || i != n) {
    d.error = "unreadable at " + std::to_string(i);
    return d;
  }
  // The stream does not state the stock's size: the width is that of the widest image, in whole
  // bytes, and the height counts feeds as well as image rows.
  d.width = static_cast<int>(width_bytes * 8);
  d.height = y;
  d.page.reset(d.width, d.height);
  for (const Block& b : blocks) blit(d.page, 0, b.y, b.bytes, b.rows, p + b.at, false);
  d.images = static_cast<int>(blocks.size());
  d.ok = true;
  return d;
}

}  // namespace mokview::test
