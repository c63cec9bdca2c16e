/*
 * Turns .hex text, plain or gzipped, into glyphs that find() looks up by code point. load()
 * inflates a file block by block and cuts it into lines, add_hex() cuts up text already in memory,
 * and both count the lines that add_line() parses and stores. The glyphs lie in one growing
 * vector, and a table of 65536 entries holds their positions plus one. Adding glyphs may move that
 * vector, so pointers from find() hold only while the font stays unchanged.
 */
#include "render/font.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>

namespace render {

namespace {

// The value of each hex digit, -1 for any other byte: a table, as every glyph has 32 or 64.
struct HexDigits {
  int8_t value[256];
  constexpr HexDigits() : value() {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 10; ++i) value['0' + i] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) {
      value['A' + i] = static_cast<int8_t>(10 + i);
      value['a' + i] = static_cast<int8_t>(10 + i);
    }
  }
};
constexpr HexDigits kHexDigits;

int hex_value(char c) {
  return kHexDigits.value[static_cast<unsigned char>(c)];
}

// Lines this long or longer are never glyphs and are skipped unread.
constexpr size_t kLongestLine = 511;

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool Font::add_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.remove_suffix(1);
  }
  const size_t colon = line.find(':');
  // One to four digits keep the code at or below 0xFFFF, inside the index table; "1F600:" has its
  // colon at 5 and is refused.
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
  // Two digits a row for 8 dots, four for 16: row 3 of a wide glyph is digits 12 to 15.
  const size_t per_row = digits.size() / 16;
  for (int r = 0; r < 16; ++r) {
    uint32_t bits = 0;
    for (size_t i = 0; i < per_row; ++i) {
      const int v = hex_value(digits[r * per_row + i]);
      if (v < 0) return false;
      bits = bits * 16 + static_cast<uint32_t>(v);
    }
    // A narrow row moves to the high byte so that its leftmost dot is in bit 15 too: hex 18
    // becomes 0x1800.
    g.rows[r] = static_cast<uint16_t>(g.width == 8 ? bits << 8 : bits);
  }
  if (index_.empty()) index_.assign(0x10000, 0);
  // A code seen again overwrites its glyph in place: the last line wins, and it still counts as
  // added.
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
  // zlib passes uncompressed files through as they are, so .hex and .hex.gz share this path.
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read the font " + path;
    return false;
  }
  // Read in large blocks; a line may run across two of them.
  std::vector<char> block(1 << 18);
  std::string carry;      // the start of a line that the last block cut
  bool skipping = false;  // inside a line too long to be a glyph
  int added = 0;
  int n;
  while ((n = gzread(in, block.data(), static_cast<unsigned>(block.size()))) > 0) {
    std::string_view text(block.data(), static_cast<size_t>(n));
    while (!text.empty()) {
      const size_t end = text.find('\n');
      if (end == std::string_view::npos) {
        if (!skipping) carry.append(text);
        // Bounds carry, which a file without newlines would otherwise grow to its full size; the
        // rest of the line is then dropped up to its newline.
        if (carry.size() >= kLongestLine) {
          carry.clear();
          skipping = true;
        }
        break;
      }
      if (!skipping) {
        if (carry.empty()) {
          if (end < kLongestLine && add_line(text.substr(0, end))) ++added;
        } else {
          carry.append(text.substr(0, end));
          if (carry.size() < kLongestLine && add_line(carry)) ++added;
          carry.clear();
        }
      }
      skipping = false;
      text.remove_prefix(end + 1);
    }
  }
  // The last line may end without a newline and is then still in carry.
  if (!skipping && !carry.empty() && add_line(carry)) ++added;
  int errnum = Z_OK;
  // The loop ends alike at the end of the data and on an error; gzerror tells them apart and must
  // be asked before gzclose frees the handle.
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
  if (code_point >= index_.size() || index_[code_point] == 0) return nullptr;
  return &glyphs_[index_[code_point] - 1];
}

std::string find_default_font() {
  static const char* const kCandidates[] = {
      "/usr/share/unifont/unifont_jp.hex", "/usr/share/unifont/unifont_jp.hex.gz",
      "/usr/share/unifont/unifont.hex", "/usr/share/unifont/unifont.hex.gz"};
  for (const char* path : kCandidates) {
    if (is_file(path)) return path;
  }
  return "";
}

}  // namespace render
