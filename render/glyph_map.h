// Shift-JIS characters to glyphs of the font, through the platform's CP932 to Unicode converter,
// remembered per character code.
#pragma once
#include <cstdint>
#include <vector>

#include "render/font.h"

namespace render {

// One map per rendering thread: find() fills a cache and is not safe to call from two threads at
// once. The font is only read, so one font may serve many maps.
class GlyphMap {
 public:
  explicit GlyphMap(const Font* font);  // null or empty: no glyphs; the font must outlive the map

  // The glyph of a single-byte character (code < 0x100) or of a double-byte one (lead << 8 |
  // trail); null when the character does not convert or the font lacks it.
  const Glyph* find(unsigned code);

  // Whether CP932 converts to Unicode here; when it does not, every character is a box.
  bool can_convert() const;

  // The Unicode code point of a character, or -1 when it does not convert.
  long to_unicode(unsigned code) const;

 private:
  const Font* font_;
  std::vector<int32_t> cache_;  // per code: position in cache_ptrs_ + 1, 0 unknown yet, -1 none
  std::vector<const Glyph*> cache_ptrs_;
};

}  // namespace render
