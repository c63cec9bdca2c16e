/*
 * Parses a font in unifont's .hex text form, one glyph per line, into a table from code point to a
 * 16-row bitmap. Text reaches add_line() from memory through add_hex() or from a file through
 * load(), and find() reads the table afterwards. index_ holds positions in glyphs_ plus one, so 0
 * means that no glyph exists for that code.
 */
#include "tools/mokview/font.h"

#include <sys/stat.h>
#include <zlib.h>

namespace mokview {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// A line counts only when its code and all its digits parse; index_ and glyphs_ are touched after
// the last check, so a bad line changes nothing.
bool Font::add_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.remove_suffix(1);
  }
  const size_t colon = line.find(':');
  // Four hex digits reach at most FFFF, which keeps the code inside the 0x10000 entries of index_.
  if (colon == std::string_view::npos || colon == 0 || colon > 4) return false;
  uint32_t code = 0;
  for (size_t i = 0; i < colon; ++i) {
    const int v = hex_value(line[i]);
    if (v < 0) return false;
    code = code * 16 + static_cast<uint32_t>(v);
  }
  std::string_view digits = line.substr(colon + 1);
  Glyph g;
  if (digits.size() == 32) {
    g.width = 8;
  } else if (digits.size() == 64) {
    g.width = 16;
  } else {
    return false;
  }
  const size_t per_row = digits.size() / 16;
  for (int r = 0; r < 16; ++r) {
    uint32_t bits = 0;
    for (size_t i = 0; i < per_row; ++i) {
      const int v = hex_value(digits[r * per_row + i]);
      if (v < 0) return false;
      bits = bits * 16 + static_cast<uint32_t>(v);
    }
    // Bit 15 is the leftmost dot for both widths, so an 8-dot row moves to the high byte: the
    // digits 18 become 0x1800.
    g.rows[r] = static_cast<uint16_t>(g.width == 8 ? bits << 8 : bits);
  }
  if (index_.empty()) index_.assign(0x10000, 0);
  // A repeated code replaces the earlier glyph in place, so the last line read wins.
  if (index_[code] != 0) {
    glyphs_[index_[code] - 1] = g;
  } else {
    glyphs_.push_back(g);
    index_[code] = static_cast<int32_t>(glyphs_.size());
  }
  return true;
}

int Font::add_hex(std::string_view text) {
  int added = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (add_line(line)) ++added;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return added;
}

bool Font::load(const std::string& path, std::string* error) {
  if (!is_file(path)) {
    *error = "cannot read the font " + path + ": no such file";
    return false;
  }
  // zlib passes uncompressed files through unchanged, so this one path reads both .hex and
  // .hex.gz.
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read the font " + path;
    return false;
  }
  char line[512];
  int added = 0;
  while (gzgets(in, line, sizeof line) != nullptr) {
    std::string_view text(line);
    if (!text.empty() && text.back() != '\n' && !gzeof(in)) {
      // A line too long for a glyph: skip the rest of it.
      int c;
      while ((c = gzgetc(in)) != -1 && c != '\n') {
      }
      continue;
    }
    if (add_line(text)) ++added;
  }
  // gzgets returns null at the end and on damage alike; gzerror tells them apart and needs the
  // file still open.
  int errnum = Z_OK;
  gzerror(in, &errnum);
  gzclose(in);
  if (errnum != Z_OK && errnum != Z_STREAM_END) {
    *error = "cannot read the font " + path + ": damaged data";
    return false;
  }
  if (added == 0) {
    *error = "the font " + path + " holds no glyph";
    return false;
  }
  return true;
}

const Glyph* Font::find(uint32_t code_point) const {
  // The size test also covers a font without glyphs, whose index_ is still empty.
  if (code_point >= index_.size() || index_[code_point] == 0) return nullptr;
  return &glyphs_[index_[code_point] - 1];
}

std::string find_default_font() {
  static const char* const kCandidates[] = {
      "/usr/share/unifont/unifont_jp.hex", "/usr/share/unifont/unifont_jp.hex.gz",
      "/usr/share/unifont/unifont.hex", "/usr/share/unifont/unifont.hex.gz"};
  // The first existing file wins, so the order of the list is the preference.
  for (const char* path : kCandidates) {
    if (is_file(path)) return path;
  }
  return "";
}

}  // namespace mokview
