// Bitmap glyphs of the 16-dot font, read from a .hex file (one glyph a line, "XXXX:" and the
// rows in hex: 32 digits for an 8x16 glyph, 64 for a 16x16 one); .hex.gz is read through zlib.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// One glyph of 16 rows.
struct Glyph {
  int width = 0;      // 8 or 16 dots
  uint16_t rows[16];  // top row first; the leftmost dot in bit 15
};

// Glyphs by code point; read-only once loaded, so threads may share one.
class Font {
 public:
  // Reads a .hex or .hex.gz file; false with a message when it cannot be read or holds no glyph.
  bool load(const std::string& path, std::string* error);
  // Adds the glyphs of .hex text; lines that are not glyphs are skipped. Returns the count added.
  int add_hex(std::string_view text);

  // The glyph of a code point of the Basic Multilingual Plane, or null.
  const Glyph* find(uint32_t code_point) const;
  bool empty() const { return glyphs_.empty(); }

 private:
  bool add_line(std::string_view line);

  std::vector<int32_t> index_;  // per code point: position in glyphs_ + 1, or 0
  std::vector<Glyph> glyphs_;
};

// The first font found of /usr/share/unifont/unifont_jp.hex, unifont.hex (or their .gz), or "".
std::string find_default_font();

}  // namespace render
