#include "platform/utf8_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/charset.h"

namespace {

// Shift-JIS forms of the code points U+0000..U+FFFF, filled as they are met. 0: not converted
// yet; kNoForm: none; 0x200 | b: the single byte b; otherwise the two bytes, lead byte high.
constexpr uint16_t kUnknown = 0;
constexpr uint16_t kNoForm = 1;
// No clash with real pairs, whose lead byte is at least 0x81: U+FF71 becomes the single byte 0xB1
// and is stored as 0x2B1.
constexpr uint16_t kSingle = 0x200;
uint16_t sjis_forms[0x10000];

uint16_t convert_code_point(int32_t cp) {
  unsigned char out[2];
  switch (cp932_of_unicode(cp, out)) {
    case 1:
      return static_cast<uint16_t>(kSingle | out[0]);
    case 2:
      return static_cast<uint16_t>(out[0] << 8 | out[1]);
    default:
      return kNoForm;
  }
}

}  // namespace

InputCharset input_charset_setting() {
  const char* value = getenv("MOK_CHARSET");
  if (value == nullptr) return InputCharset::kAuto;
  std::string name = codeset_key(value);
  if (name == "SJIS" || name == "SHIFTJIS" || name == "CP932") return InputCharset::kSjis;
  if (name == "UTF8") return InputCharset::kUtf8;
  return InputCharset::kAuto;
}

bool input_charset_setting_known() {
  const char* value = getenv("MOK_CHARSET");
  if (value == nullptr || value[0] == 0) return true;
  std::string name = codeset_key(value);
  return name == "AUTO" || input_charset_setting() != InputCharset::kAuto;
}

bool starts_with_utf8_bom(const unsigned char* data, size_t n) {
  return n >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

int utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and F5 and above only values past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

int32_t utf8_decode(const unsigned char* s, int length) {
  int32_t cp;
  // The smallest code point that needs this length. E0 80 AF decodes to 0x2F, below 0x800, and is
  // refused as overlong.
  int32_t least;
  switch (length) {
    case 2:
      cp = s[0] & 0x1F;
      least = 0x80;
      break;
    case 3:
      cp = s[0] & 0x0F;
      least = 0x800;
      break;
    case 4:
      cp = s[0] & 0x07;
      least = 0x10000;
      break;
    default:
      return -1;
  }
  for (int i = 1; i < length; ++i) cp = cp << 6 | (s[i] & 0x3F);
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

bool looks_like_utf8(const unsigned char* data, size_t n, bool whole) {
  bool multi_byte = false;
  size_t i = 0;
  while (i < n) {
    if (data[i] < 0x80) {
      ++i;
      continue;
    }
    int length = utf8_sequence_length(data[i]);
    if (length == 0) return false;
    size_t have = 1;
    while (have < static_cast<size_t>(length) && i + have < n && utf8_continuation(data[i + have]))
      ++have;
    if (have < static_cast<size_t>(length)) {
      // Cut off by the end of the window: a lead byte and a continuation byte are a good start.
      return i + have == n && !whole && (multi_byte || have >= 2);
    }
    if (utf8_decode(data + i, length) < 0) return false;
    multi_byte = multi_byte || length >= 3;
    i += have;
  }
  return multi_byte;
}

namespace {

// Where the bytes at or above 0x80 start in piece[i..n): ASCII is passed eight bytes at a time.
size_t skip_ascii(const unsigned char* piece, size_t i, size_t n) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  while (i + 8 <= n) {
    uint64_t word;
    std::memcpy(&word, piece + i, 8);
    if ((word & kHighBits) != 0) break;
    i += 8;
  }
  while (i < n && piece[i] < 0x80) ++i;
  return i;
}

// The judgement of file_looks_like_utf8; it moves the descriptor's offset (SEEK_DATA).
bool judge_whole_file(int fd) {
  constexpr size_t kPiece = 1 << 20;
  std::vector<unsigned char> piece(kPiece + 4);
  size_t carried = 0;  // the bytes of a sequence that the last piece cut off
  off_t at = 0;
  bool long_form = false;
  for (;;) {
    if (carried == 0) {
      // A hole reads as zero bytes, which are ASCII and decide nothing: go on at the next data.
      const off_t data = lseek(fd, at, SEEK_DATA);
      if (data > at) {
        at = data;
      } else if (data < 0 && errno == ENXIO) {
        return long_form;  // no data past `at`: the rest of the file is a hole
      }
    }
    ssize_t r = pread(fd, piece.data() + carried, kPiece, at);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    at += r;
    const size_t n = carried + static_cast<size_t>(r);
    size_t i = 0;
    while (i < n) {
      i = skip_ascii(piece.data(), i, n);
      if (i >= n) break;
      const int length = utf8_sequence_length(piece[i]);
      if (length == 0) return false;
      if (i + static_cast<size_t>(length) > n) break;
      for (int k = 1; k < length; ++k) {
        if (!utf8_continuation(piece[i + static_cast<size_t>(k)])) return false;
      }
      if (utf8_decode(piece.data() + i, length) < 0) return false;
      long_form = long_form || length >= 3;
      i += static_cast<size_t>(length);
    }
    carried = n - i;
    if (r == 0) return carried == 0 && long_form;
    std::memmove(piece.data(), piece.data() + i, carried);
  }
}

}  // namespace

bool file_looks_like_utf8(int fd) {
  // The reader goes on from where the descriptor stood: the offset is put back.
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  const bool utf8 = judge_whole_file(fd);
  if (offset >= 0) lseek(fd, offset, SEEK_SET);
  return utf8;
}

int sjis_of_code_point(int32_t code_point, unsigned char out[2]) {
  if (code_point < 0x80 || code_point > 0xFFFF) return 0;
  // A reference, so the result lands in the table; kNoForm is stored as well and spares a second
  // try.
  uint16_t& form = sjis_forms[code_point];
  if (form == kUnknown) form = convert_code_point(code_point);
  if (form == kNoForm) return 0;
  if ((form & 0xFF00) == kSingle) {
    out[0] = static_cast<unsigned char>(form & 0xFF);
    return 1;
  }
  out[0] = static_cast<unsigned char>(form >> 8);
  out[1] = static_cast<unsigned char>(form & 0xFF);
  return 2;
}
