/*
 * Finds a character's glyph by converting its CP932 code to a code point and asking the font, once
 * per code; later calls answer from the cache.
 */
#include "render/glyph_map.h"

#include "platform/charset.h"

namespace render {

GlyphMap::GlyphMap(const Font* font) : font_(font), cache_(0x10000, 0) {}

bool GlyphMap::can_convert() const {
  return cp932_code_points_available();
}

long GlyphMap::to_unicode(unsigned code) const {
  return cp932_code_point(code);
}

const Glyph* GlyphMap::find(unsigned code) {
  if (font_ == nullptr || font_->empty() || code > 0xFFFF) return nullptr;
  int32_t& slot = cache_[code];
  if (slot == 0) {
    const long cp = to_unicode(code);
    const Glyph* g = cp < 0 ? nullptr : font_->find(static_cast<uint32_t>(cp));
    // Misses are remembered too: -1 keeps a character without a glyph from being converted again.
    slot = -1;
    if (g != nullptr) {
      cache_ptrs_.push_back(g);
      slot = static_cast<int32_t>(cache_ptrs_.size());
    }
  }
  return slot > 0 ? cache_ptrs_[slot - 1] : nullptr;
}

}  // namespace render
