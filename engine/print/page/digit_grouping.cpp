// Digit grouping: thousands commas in the integer part of a field's text.
#include "engine/print/page/digit_grouping.h"

#include <cstring>

#include "engine/layout/label_format.h"
#include "text/textops.h"

int group_digits(char* text, int size) {
  if (size <= 0) return 0;
  int length = static_cast<int>(strnlen(text, static_cast<size_t>(size - 1)));
  text[length] = 0;
  if (length > kSlotLimit) length = kSlotLimit;
  int start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  {
    // A text of single bytes only: each byte is a character.
    int i = 0;
    while (i < length && !is_lead_byte(static_cast<unsigned char>(text[i]))) ++i;
    if (i == length) {
      const void* dot = std::memchr(text + start, '.', static_cast<size_t>(length - start));
      const int end =
          dot != nullptr ? static_cast<int>(static_cast<const char*>(dot) - text) : length;
      char grouped[2 * kLineSize];
      std::memcpy(grouped, text, static_cast<size_t>(start));
      int out = start;
      const int count = end - start;
      // The first group holds what is left over by threes, each later one three digits.
      int group = count % 3 == 0 ? 3 : count % 3;
      for (int c = 0; c < count; ++c) {
        if (group == 0) {
          grouped[out++] = ',';
          group = 3;
        }
        grouped[out++] = text[start + c];
        --group;
      }
      std::memcpy(grouped + out, text + end, static_cast<size_t>(length - end));
      out += length - end;
      grouped[out] = 0;
      // A single-byte text is cut at any byte: when it fits there is nothing to cut.
      if (out < size) {
        std::memcpy(text, grouped, static_cast<size_t>(out) + 1);
        return out;
      }
      return static_cast<int>(cut_copy(text, static_cast<size_t>(size), grouped));
    }
  }
  auto width = [&](int i, int limit) {
    return is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < limit ? 2 : 1;
  };
  // The integer part ends at the first '.' that is a character of its own, not a second byte.
  int end = start;
  while (end < length && text[end] != '.') end += width(end, length);
  auto step = [&](int i) { return width(i, end); };
  // Characters of the integer part; a double-byte character counts as one.
  int count = 0;
  for (int i = start; i < end; i += step(i)) ++count;
  char grouped[2 * kLineSize];
  std::memcpy(grouped, text, static_cast<size_t>(start));
  int out = start;
  int c = 0;
  for (int i = start; i < end; ++c) {
    if (c > 0 && (count - c) % 3 == 0) grouped[out++] = ',';
    for (int next = i + step(i); i < next; ++i) grouped[out++] = text[i];
  }
  for (int i = end; i < length; ++i) grouped[out++] = text[i];
  grouped[out] = 0;
  return static_cast<int>(cut_copy(text, static_cast<size_t>(size), grouped));
}
