// Code 39. The bar and space widths of each character are those of ISO/IEC 16388; no check
// character is added.
#include "engine/print/barcode/code39.h"

#include "engine/print/barcode/modules.h"
#include "text/textops.h"

namespace {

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

}  // namespace

void code39_text(char* value) {
  upper_first_word(value);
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

const char* code39_characters() {
  return kCode39Chars;
}
