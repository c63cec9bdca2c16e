/*
 * Converts a CP932 character code to Unicode and looks up its glyph, doing the work once per code.
 * find keeps the outcome in cache_, failures included, and to_unicode does the conversion on the
 * iconv handle that lives as long as the object.
 */
#include "tools/mokview/glyph_map.h"

namespace mokview {

// When iconv_open fails, cd_ holds (iconv_t)-1; to_unicode then returns -1 and find returns null.
GlyphMap::GlyphMap(const Font* font) : font_(font), cache_(0x10000, 0) {
  cd_ = iconv_open("UTF-32LE", "CP932");
}

GlyphMap::~GlyphMap() {
  if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

long GlyphMap::to_unicode(unsigned code) {
  if (cd_ == reinterpret_cast<iconv_t>(-1) || code > 0xFFFF) return -1;
  char in[2];
  size_t in_left;
  if (code < 0x100) {
    in[0] = static_cast<char>(code);
    in_left = 1;
  } else {
    in[0] = static_cast<char>(code >> 8);
    in[1] = static_cast<char>(code & 0xFF);
    in_left = 2;
  }
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  // Resets the conversion state, so that a failed character cannot affect this one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  const size_t r = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
  // Exactly one character must come out of the whole input.
  if (r == static_cast<size_t>(-1) || in_left != 0 || sizeof out - out_left != 4) return -1;
  // UTF-32LE puts the low byte first: 0x82A0 gives 42 30 00 00, which is 0x3042.
  return static_cast<long>(out[0] | out[1] << 8 | out[2] << 16 |
                           static_cast<unsigned long>(out[3]) << 24);
}

const Glyph* GlyphMap::find(unsigned code) {
  if (font_ == nullptr || font_->empty() || code > 0xFFFF) return nullptr;
  int32_t& slot = cache_[code];
  if (slot == 0) {
    const long cp = to_unicode(code);
    const Glyph* g = cp < 0 ? nullptr : font_->find(static_cast<uint32_t>(cp));
    // Marked as having no glyph first, so a failed lookup is not repeated.
    slot = -1;
    if (g != nullptr) {
      cache_ptrs_.push_back(g);
      slot = static_cast<int32_t>(cache_ptrs_.size());
    }
  }
  return slot > 0 ? cache_ptrs_[slot - 1] : nullptr;
}

}  // namespace mokview
