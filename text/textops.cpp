// Shift-JIS text operations: trimming, upper-casing, words, search and safe cuts.
#include "text/textops.h"

#include <cstdint>
#include <cstring>

namespace {

inline unsigned char byte_at(const char* text, int i) {
  return static_cast<unsigned char>(text[i]);
}

inline bool is_blank(unsigned char b) {
  return is_blank_byte(b);
}

inline char upper_byte(char c) {
  return upper_ascii(c);
}

}  // namespace

// 1 for the first byte of a double-byte character: 0x81 to 0x9F and 0xE0 to 0xFC.
const unsigned char kByteClass[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 00
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 10
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 20
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 30
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 40
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 50
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 60
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 70
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 80
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // A0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // B0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // C0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // D0
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // E0
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0,  // F0
};

int trim_line(char* text, int max_length, bool keep_leading) {
  if (max_length < 0) max_length = 0;
  // A text that ends before the limit, in a byte that cannot start a character, ends where its
  // last byte above 20h is, whether that byte stands alone or is a second byte; and a lead byte
  // is never blank, so the blanks in front are single bytes.
  const size_t length_in = strnlen(text, static_cast<size_t>(max_length));
  if (length_in < static_cast<size_t>(max_length)) {
    int last = static_cast<int>(length_in) - 1;
    while (last >= 0 && is_blank(byte_at(text, last))) --last;
    if (last < 0) {
      text[0] = 0;
      return 0;
    }
    if (!is_lead_byte(byte_at(text, last))) {
      int first = 0;
      while (is_blank(byte_at(text, first))) ++first;
      int from = keep_leading ? 0 : first;
      int length = last + 1 - from;
      if (from > 0) std::memmove(text, text + from, static_cast<size_t>(length));
      text[length] = 0;
      return keep_leading ? last : first;
    }
  }
  int first = -1;
  int last = -1;
  int i = 0;
  while (i < max_length && text[i] != 0) {
    unsigned char b = byte_at(text, i);
    if (is_lead_byte(b)) {
      if (text[i + 1] == 0) {
        // A lead byte with no second byte counts as one byte.
        if (first < 0) first = i;
        last = i;
        break;
      }
      if (i + 1 >= max_length) break;  // the cut would split it: dropped whole
      if (first < 0) first = i;
      last = i + 1;
      i += 2;
    } else {
      if (!is_blank(b)) {
        if (first < 0) first = i;
        last = i;
      }
      ++i;
    }
  }
  if (first < 0) {
    text[0] = 0;
    return 0;
  }
  int from = keep_leading ? 0 : first;
  int length = last + 1 - from;
  if (from > 0) std::memmove(text, text + from, static_cast<size_t>(length));
  text[length] = 0;
  return keep_leading ? last : first;
}

int upper_first_word(char* text) {
  int i = 0;
  while (text[i] != 0) {
    unsigned char b = byte_at(text, i);
    if (is_lead_byte(b)) {
      if (text[i + 1] == 0) return i + 1;
      i += 2;
    } else if (is_blank(b)) {
      break;
    } else {
      text[i] = upper_byte(text[i]);
      ++i;
    }
  }
  return i;
}

int upper_string(char* text) {
  int i = 0;
  while (text[i] != 0) {
    if (is_lead_byte(byte_at(text, i))) {
      if (text[i + 1] == 0) return i + 1;
      i += 2;
    } else {
      text[i] = upper_byte(text[i]);
      ++i;
    }
  }
  return i;
}

int split_words(char* text, char** words, int max_words) {
  int count = 0;
  int i = 0;
  while (text[i] != 0) {
    if (is_blank(byte_at(text, i))) {
      ++i;
      continue;
    }
    int start = i;
    while (text[i] != 0) {
      unsigned char b = byte_at(text, i);
      if (is_lead_byte(b)) {
        i += (text[i + 1] != 0) ? 2 : 1;
      } else if (is_blank(b)) {
        break;
      } else {
        ++i;
      }
    }
    if (count < max_words) words[count++] = text + start;
    if (text[i] == 0) break;
    text[i++] = 0;
  }
  return count;
}

int text_position(const char* pattern, const char* text) {
  size_t pattern_length = std::strlen(pattern);
  size_t text_length = std::strlen(text);
  if (text_length < pattern_length) return 0;
  for (size_t i = 0; i + pattern_length <= text_length; ++i) {
    if (std::memcmp(text + i, pattern, pattern_length) == 0) return static_cast<int>(i + 1);
  }
  return 0;
}

size_t cut_length(const char* src, size_t limit) {
  // A text shorter than the limit needs no cut.
  const size_t length = strnlen(src, limit);
  if (length < limit) return length;
  size_t i = 0;
  while (i < limit && src[i] != 0) {
    if (is_lead_byte(byte_at(src, static_cast<int>(i))) && src[i + 1] != 0) {
      if (i + 2 > limit) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

size_t cut_copy(char* dst, size_t size, const char* src) {
  if (size == 0) return 0;
  const size_t length = cut_length(src, size - 1);
  std::memmove(dst, src, length);
  dst[length] = 0;
  return length;
}

void cut_text(char* text, size_t max) {
  text[cut_length(text, max)] = 0;  // a text shorter than the cut keeps its terminator there
}

int last_non_space(const char* text, int last) {
  constexpr uint64_t kEightSpaces = 0x2020202020202020u;
  int p = last;
  // Most texts end in something other than a space.
  if (p >= 0 && text[p] != ' ') return p;
  while (p >= 63) {
    uint64_t differ = 0;
    for (int k = 0; k < 8; ++k) {
      uint64_t word;
      std::memcpy(&word, text + p - 63 + 8 * k, sizeof word);
      differ |= word ^ kEightSpaces;
    }
    if (differ != 0) break;
    p -= 64;
  }
  while (p >= 7) {
    uint64_t word;
    std::memcpy(&word, text + p - 7, sizeof word);
    if (word != kEightSpaces) break;
    p -= 8;
  }
  while (p >= 0 && text[p] == ' ') --p;
  return p;
}
