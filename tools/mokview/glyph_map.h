// Shift-JIS characters to glyphs of the font, through iconv (CP932 to Unicode), remembered per
// character code.
#pragma once
#include <iconv.h>

#include <cstdint>
#include <vector>

#include "tools/mokview/font.h"

namespace mokview {

class GlyphMap {
 public:
  explicit GlyphMap(const Font* font);  // null or empty: no glyphs
  ~GlyphMap();
  GlyphMap(const GlyphMap&) = delete;
  GlyphMap& operator=(const GlyphMap&) = delete;

  // The glyph of a single-byte character (code < 0x100) or of a double-byte one (lead << 8 |
  // trail); null when the character does not convert or the font lacks it.
  const Glyph* find(unsigned code);

  // Whether iconv converts from CP932 here.
  bool can_convert() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The Unicode code point of a character, or -1 when it does not convert.
  long to_unicode(unsigned code);

 private:
  const Font* font_;
  iconv_t cd_;
  std::vector<int32_t> cache_;  // per code: position in cache_ptrs_ + 1, 0 unknown yet, -1 none
  std::vector<const Glyph*> cache_ptrs_;
};

}  // namespace mokview
