// Codabar. The bar and space widths of each character are those of EN 798 (ANSI/AIM BC3).
#include "engine/print/barcode/codabar.h"

#include <cstring>

#include "engine/print/barcode/modules.h"

namespace {

// A to F stand for - $ . / : +; a to d are the start and stop characters A to D.
constexpr const char kCodabarChars[] = "0123456789ABCDEFabcd-$./:+";
constexpr const char* const kCodabarWidths[] = {
    "nnnnnww", "nnnnwwn", "nnnwnnw", "wwnnnnn", "nnwnnwn",  // 0 1 2 3 4
    "wnnnnwn", "nwnnnnw", "nwnnwnn", "nwwnnnn", "wnnwnnn",  // 5 6 7 8 9
    "nnnwwnn", "nnwwnnn", "wnwnwnn", "wnwnnnw", "wnnnwnw",  // A=- B=$ C=. D=/ E=:
    "nnwnwnw", "nnwwnwn", "nwnwnnw", "nnnwnww", "nnnwwwn",  // F=+ a b c d
    "nnnwwnn", "nnwwnnn", "wnwnwnn", "wnwnnnw", "wnnnwnw",  // - $ . / :
    "nnwnwnw",                                              // +
};
static_assert(sizeof(kCodabarWidths) / sizeof(kCodabarWidths[0]) == sizeof(kCodabarChars) - 1);
constexpr ElementTable kCodabar(kCodabarWidths);
constexpr int kCodabarFallback = 0;  // the character 0

}  // namespace

int encode_codabar(int length, const char* value, unsigned char* pattern) {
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
      int index = char_index(kCodabarChars, value[i]);
      const Elements& e = kCodabar.entry[index > 0 ? index - 1 : kCodabarFallback];
      put_modules(pattern, 16 * start + modules, e.bits >> (16 - e.modules), e.modules);
      modules += e.modules;
    }
    ++groups;
    result = 2 * start + modules / 8 + 1;
  }
  return result;
}

const char* codabar_characters() {
  return kCodabarChars;
}
