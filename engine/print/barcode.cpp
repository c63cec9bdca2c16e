// Barcode encoders: EAN-13, EAN-8, Code 39 and Codabar values into module patterns.
#include "engine/print/barcode.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxCells = kPatternBytes / 2;  // characters of a value that fit the pattern area
constexpr int kMaxGroups = 29;

// EAN digit codes, 7 modules each, leftmost module in bit 6.
constexpr uint8_t kEanL[10] = {0b0001101, 0b0011001, 0b0010011, 0b0111101, 0b0100011,
                               0b0110001, 0b0101111, 0b0111011, 0b0110111, 0b0001011};
constexpr uint8_t kEanG[10] = {0b0100111, 0b0110011, 0b0011011, 0b0100001, 0b0011101,
                               0b0111001, 0b0000101, 0b0010001, 0b0001001, 0b0010111};
constexpr uint8_t kEanR[10] = {0b1110010, 0b1100110, 0b1101100, 0b1000010, 0b1011100,
                               0b1001110, 0b1010000, 0b1000100, 0b1001000, 0b1110100};
// EAN-13: for each first digit, which of the six left-hand digits take G codes (bit 5 = 2nd digit).
constexpr uint8_t kEan13Parity[10] = {0b000000, 0b001011, 0b001101, 0b001110, 0b010011,
                                      0b011001, 0b011100, 0b010101, 0b010110, 0b011010};
constexpr const char kEan13Weights[] = "131313131313";

// A module pattern of up to 16 modules, leftmost module in bit 15.
struct Elements {
  uint16_t bits;
  int8_t modules;
};

// Bars and spaces alternating from a bar, n narrow (1 module), w wide (3 modules), then one
// narrow space as the gap between characters.
constexpr Elements build_elements(const char* widths) {
  Elements e{0, 0};
  bool bar = true;
  for (const char* p = widths; *p != 0; ++p) {
    int width = *p == 'w' ? 3 : 1;
    for (int i = 0; i < width; ++i) {
      if (bar) e.bits |= static_cast<uint16_t>(0x8000 >> e.modules);
      ++e.modules;
    }
    bar = !bar;
  }
  ++e.modules;
  return e;
}

template <int N>
struct ElementTable {
  Elements entry[N];
  constexpr ElementTable(const char* const (&widths)[N]) : entry{} {
    for (int i = 0; i < N; ++i) entry[i] = build_elements(widths[i]);
  }
};

constexpr const char kCode39Chars[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ.- *$/+%";
constexpr const char* const kCode39Widths[] = {
    "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw", "wnnwwnnnn",  // 1 2 3 4 5
    "nnwwwnnnn", "nnnwnnwnw", "wnnwnnwnn", "nnwwnnwnn", "nnnwwnwnn",  // 6 7 8 9 0
    "wnnnnwnnw", "nnwnnwnnw", "wnwnnwnnn", "nnnnwwnnw", "wnnnwwnnn",  // A B C D E
    "nnwnwwnnn", "nnnnnwwnw", "wnnnnwwnn", "nnwnnwwnn", "nnnnwwwnn",  // F G H I J
    "wnnnnnnww", "nnwnnnnww", "wnwnnnnwn", "nnnnwnnww", "wnnnwnnwn",  // K L M N O
    "nnwnwnnwn", "nnnnnnwww", "wnnnnnwwn", "nnwnnnwwn", "nnnnwnwwn",  // P Q R S T
    "wwnnnnnnw", "nwwnnnnnw", "wwwnnnnnn", "nwnnwnnnw", "wwnnwnnnn",  // U V W X Y
    "nwwnwnnnn", "wwnnnnwnn", "nwnnnnwnw", "nwwnnnwnn", "nwnnwnwnn",  // Z . - space *
    "nwnwnwnnn", "nwnwnnnwn", "nwnnnwnwn", "nnnwnwnwn",               // $ / + %
};
static_assert(sizeof(kCode39Widths) / sizeof(kCode39Widths[0]) == sizeof(kCode39Chars) - 1);
constexpr ElementTable kCode39(kCode39Widths);
constexpr int kCode39Fallback = 8;  // the character 9

// A to F stand for - $ . / : +; a to d are the start and stop characters A to D.
constexpr const char kNw7Chars[] = "0123456789ABCDEFabcd-$./:+";
constexpr const char* const kNw7Widths[] = {
    "nnnnnww", "nnnnwwn", "nnnwnnw", "wwnnnnn", "nnwnnwn",  // 0 1 2 3 4
    "wnnnnwn", "nwnnnnw", "nwnnwnn", "nwwnnnn", "wnnwnnn",  // 5 6 7 8 9
    "nnnwwnn", "nnwwnnn", "wnwnwnn", "wnwnnnw", "wnnnwnw",  // A=- B=$ C=. D=/ E=:
    "nnwnwnw", "nnwwnwn", "nwnwnnw", "nnnwnww", "nnnwwwn",  // F=+ a b c d
    "nnnwwnn", "nnwwnnn", "wnwnwnn", "wnwnnnw", "wnnnwnw",  // - $ . / :
    "nnwnwnw",                                              // +
};
static_assert(sizeof(kNw7Widths) / sizeof(kNw7Widths[0]) == sizeof(kNw7Chars) - 1);
constexpr ElementTable kNw7(kNw7Widths);
constexpr int kNw7Fallback = 0;  // the character 0

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Ors `count` modules (leftmost in bit count - 1) into a cleared pattern from module `at` on.
void put_modules(unsigned char* pattern, int at, uint32_t bits, int count) {
  for (int i = 0; i < count; ++i) {
    int module = at + i;
    if (module >= kPatternBytes * 8) return;
    if ((bits >> (count - 1 - i)) & 1u) {
      pattern[module >> 3] |= static_cast<unsigned char>(0x80 >> (module & 7));
    }
  }
}

bool all_digits(const char* text, int n) {
  for (int i = 0; i < n; ++i) {
    if (!is_digit(text[i])) return false;
  }
  return true;
}

// 95 modules in 12 bytes from byte `at`.
void draw_ean13(const char* digits, unsigned char* pattern, int at) {
  int m = at * 8;
  put_modules(pattern, m, 0b101, 3);
  m += 3;
  uint8_t parity = kEan13Parity[digits[0] - '0'];
  for (int i = 1; i <= 6; ++i, m += 7) {
    int d = digits[i] - '0';
    bool even = (parity >> (6 - i)) & 1u;
    put_modules(pattern, m, even ? kEanG[d] : kEanL[d], 7);
  }
  put_modules(pattern, m, 0b01010, 5);
  m += 5;
  for (int i = 7; i <= 12; ++i, m += 7) put_modules(pattern, m, kEanR[digits[i] - '0'], 7);
  put_modules(pattern, m, 0b101, 3);
}

// 67 modules in 9 bytes from byte `at`.
void draw_ean8(const char* digits, unsigned char* pattern, int at) {
  int m = at * 8;
  put_modules(pattern, m, 0b101, 3);
  m += 3;
  for (int i = 0; i < 4; ++i, m += 7) put_modules(pattern, m, kEanL[digits[i] - '0'], 7);
  put_modules(pattern, m, 0b01010, 5);
  m += 5;
  for (int i = 4; i < 8; ++i, m += 7) put_modules(pattern, m, kEanR[digits[i] - '0'], 7);
  put_modules(pattern, m, 0b101, 3);
}

// The value's length, at most `length` and never past its terminator or the pattern area.
int usable_length(int length, const char* value) {
  if (length <= 0) return 0;
  if (length > kMaxCells) length = kMaxCells;
  return static_cast<int>(strnlen(value, static_cast<size_t>(length)));
}

}  // namespace

int char_index(const char* text, char c) {
  for (int i = 0; text[i] != 0; ++i) {
    if (text[i] == c) return i + 1;
  }
  return 0;
}

char jan13_check_digit(const char* value) {
  // Each character counts by its distance from 0, as a digit does; the sum stops at the end of a
  // value shorter than 12 characters.
  int sum = 0;
  for (int i = 0; i < 12 && value[i] != 0; ++i) {
    sum += (static_cast<unsigned char>(value[i]) - '0') * (kEan13Weights[i] - '0');
  }
  int rest = sum % 10;
  if (rest < 0) rest += 10;
  return static_cast<char>('0' + (10 - rest) % 10);
}

int encode_jan(int length, const char* value, unsigned char* pattern) {
  int n = usable_length(length, value);
  std::memset(pattern, 0, static_cast<size_t>(2 * n));
  int result = 0;
  int groups = 0;
  int i = 0;
  while (i < n && groups < kMaxGroups) {
    if (static_cast<unsigned char>(value[i]) < '0') {
      ++i;
      continue;
    }
    int start = i;
    while (i < n && static_cast<unsigned char>(value[i]) >= '0') ++i;
    int size = i - start;
    int at = 2 * start;
    ++groups;
    // A group of the length of a symbol that holds anything but digits is drawn as a wrong one.
    if (size == 13 && all_digits(value + start, 13)) {
      draw_ean13(value + start, pattern, at);
      result = at + 12;
    } else if (size == 8 && all_digits(value + start, 8)) {
      draw_ean8(value + start, pattern, at);
      result = at + 9;
    } else {
      std::memset(pattern + at, 204, static_cast<size_t>(size));
      result = at + size;
    }
  }
  return result;
}

int encode_code39(int length, const char* value, unsigned char* pattern) {
  int n = usable_length(length, value);
  for (int i = 0; i < n; ++i) {
    int index = char_index(kCode39Chars, value[i]);
    const Elements& e = kCode39.entry[index > 0 ? index - 1 : kCode39Fallback];
    pattern[2 * i] = static_cast<unsigned char>(e.bits >> 8);
    pattern[2 * i + 1] = static_cast<unsigned char>(e.bits & 0xFF);
  }
  return 2 * n;
}

int encode_nw7(int length, const char* value, unsigned char* pattern) {
  int n = usable_length(length, value);
  std::memset(pattern, 0, static_cast<size_t>(2 * n));
  int result = 0;
  int groups = 0;
  int i = 0;
  while (i < n && groups < kMaxGroups) {
    if (static_cast<unsigned char>(value[i]) <= ' ') {
      ++i;
      continue;
    }
    int start = i;
    int modules = 0;
    for (; i<n&& static_cast<unsigned char>(value[i])> ' '; ++i) {
      int index = char_index(kNw7Chars, value[i]);
      const Elements& e = kNw7.entry[index > 0 ? index - 1 : kNw7Fallback];
      put_modules(pattern, 16 * start + modules, e.bits >> (16 - e.modules), e.modules);
      modules += e.modules;
    }
    ++groups;
    result = 2 * start + modules / 8 + 1;
  }
  return result;
}

int magnify_pattern(unsigned char* pattern, int length, int factor) {
  if (length < 2 || length > kMaxCells || factor < 1 || factor > 8) return -1;
  // The widened pattern must fit the caller's area.
  if (length * factor > kPatternBytes) return -1;
  unsigned char wide[kPatternBytes];
  const uint32_t run = (1u << factor) - 1;
  uint32_t bits = 0;  // modules not yet packed, the oldest highest
  int pending = 0;
  int out = 0;
  for (int i = 0; i < length; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      bits = (bits << factor) | (((pattern[i] >> bit) & 1u) ? run : 0);
      pending += factor;
      if (pending >= 8) {
        pending -= 8;
        wide[out++] = static_cast<unsigned char>(bits >> pending);
        bits &= (1u << pending) - 1;
      }
    }
  }
  std::memcpy(pattern, wide, static_cast<size_t>(length * factor));
  return length * factor;
}

int encode_barcode(int kind, const char* value, unsigned char* pattern, int magnification) {
  int length = static_cast<int>(strnlen(value, kMaxCells));
  int bytes;
  switch (kind) {
    case kBarcodeJan:
      bytes = encode_jan(length, value, pattern);
      break;
    case kBarcodeCode39:
      bytes = encode_code39(length, value, pattern);
      break;
    case kBarcodeNw7:
      bytes = encode_nw7(length, value, pattern);
      break;
    default:
      return 0;
  }
  if (magnification >= 2) return magnify_pattern(pattern, bytes, magnification);
  return bytes;
}

const char* barcode_characters(int kind) {
  if (kind == kBarcodeCode39) return kCode39Chars;
  if (kind == kBarcodeNw7) return kNw7Chars;
  return nullptr;
}
