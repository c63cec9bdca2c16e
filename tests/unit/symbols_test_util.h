// Helpers of the symbol tests: modules drawn into a PBM image in a scratch folder, and the
// independent readers (zbarimg, dmtxread, zint) run on it.
#pragma once
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/print/barcode/symbol.h"

namespace symbols_test {

inline bool have_tool(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mok_symbols_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

inline bool module_at(const SymbolModules& m, int row, int column) {
  return (m.bits[row][column >> 3] >> (7 - (column & 7))) & 1;
}

// The modules as a raw PBM: every module `scale` pixels wide and, for a matrix, as tall; a
// linear symbol's row is `bar_height` pixels tall. A white margin of `margin` pixels around.
inline std::string pbm_of(const SymbolModules& m, int scale, int margin, int bar_height = 60) {
  const int module_height = m.shape == SymbolShape::kLinear ? bar_height : scale;
  const int width = m.columns * scale + 2 * margin;
  const int height = m.rows * module_height + 2 * margin;
  const int row_bytes = (width + 7) / 8;
  std::string image = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  std::vector<unsigned char> line(row_bytes);
  for (int y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), 0);
    const int row = (y - margin) / module_height;
    if (y >= margin && row < m.rows) {
      for (int x = margin; x < margin + m.columns * scale; ++x) {
        if (module_at(m, row, (x - margin) / scale)) line[x / 8] |= 0x80 >> (x % 8);
      }
    }
    image.append(reinterpret_cast<const char*>(line.data()), line.size());
  }
  return image;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Standard output of a shell command; exit status in *status when given.
inline std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int s = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

// One symbol zbarimg found: its type ("QR-Code", "CODE-128", "I2/5"), whether it carries the
// GS1 modifier (FNC1 first), and its data (UTF-8 for QR Code, as zbar converts it).
struct ZbarSymbol {
  std::string type;
  bool gs1 = false;
  std::string data;
};

// Every symbol zbarimg reads in the image: type and modifiers from its XML output, the data from
// its raw output (zbar's XML spoils bytes above 0x7F in base64), filled in when there is one.
inline std::vector<ZbarSymbol> zbar_read(const std::string& image) {
  std::string xml = run("zbarimg --xml -q --nodbus '" + image + "' 2>/dev/null");
  std::vector<ZbarSymbol> found;
  size_t at = 0;
  while ((at = xml.find("<symbol ", at)) != std::string::npos) {
    size_t end = xml.find('>', at);
    std::string tag = xml.substr(at, end - at);
    ZbarSymbol s;
    size_t t = tag.find("type='");
    if (t != std::string::npos) s.type = tag.substr(t + 6, tag.find('\'', t + 6) - t - 6);
    s.gs1 = tag.find("modifiers='GS1'") != std::string::npos;
    found.push_back(s);
    at = end;
  }
  if (found.size() == 1) {
    std::string raw = run("zbarimg --raw -q --nodbus '" + image + "' 2>/dev/null");
    if (!raw.empty() && raw.back() == '\n') raw.pop_back();
    found[0].data = raw;
  }
  return found;
}

// What dmtxread decodes (libdmtx writes an ECI as the byte of its number, ECI 20 as 0x14), and
// the symbol's data codewords ("d:241" lines).
inline std::string dmtx_read(const std::string& image) {
  return run("dmtxread -N1 '" + image + "' 2>/dev/null");
}
inline std::vector<int> dmtx_codewords(const std::string& image) {
  std::string text = run("dmtxread -N1 -c '" + image + "' 2>/dev/null");
  std::vector<int> codewords;
  size_t at = 0;
  while ((at = text.find("d:", at)) != std::string::npos) {
    codewords.push_back(std::atoi(text.c_str() + at + 2));
    at += 2;
  }
  return codewords;
}

// One row of modules as '0'/'1', from module `from` for `count` modules.
inline std::string row_text(const SymbolModules& m, int row, int from, int count) {
  std::string s;
  for (int c = from; c < from + count; ++c) s += module_at(m, row, c) ? '1' : '0';
  return s;
}

// zint's module dump of one symbol by a zint command line: one string of '0'/'1' per row (padded
// to whole hex digits); empty when zint refused.
inline std::vector<std::string> zint_dump_command(const std::string& command) {
  int status = 0;
  std::string out = run(command + " 2>/dev/null", &status);
  std::vector<std::string> rows;
  if (status != 0) return rows;
  std::string row;
  for (char c : out) {
    if (c == '\n') {
      if (!row.empty()) rows.push_back(row);
      row.clear();
      continue;
    }
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    for (int i = 3; i >= 0; --i) row += ((v >> i) & 1) ? '1' : '0';
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

// zint's dump of a value given on the command line.
inline std::vector<std::string> zint_dump(int symbology, const std::string& data,
                                          const std::string& options = "") {
  return zint_dump_command("zint -b " + std::to_string(symbology) + " " + options + " --dump -d '" +
                           data + "'");
}

// zint's dump of the bytes of `file`, read as binary data.
inline std::vector<std::string> zint_dump_file(int symbology, const std::string& file,
                                               const std::string& options) {
  return zint_dump_command("zint -b " + std::to_string(symbology) + " --binary " + options +
                           " --dump -i '" + file + "'");
}

// The modules inside the quiet zone, one '0'/'1' string per row, padded with light modules to
// whole hex digits as zint's dump is.
inline std::vector<std::string> inner_rows(const SymbolModules& m, int quiet_columns,
                                           int quiet_rows) {
  std::vector<std::string> rows;
  const int width = m.columns - 2 * quiet_columns;
  for (int r = quiet_rows; r < m.rows - quiet_rows; ++r) {
    std::string row = row_text(m, r, quiet_columns, width);
    while (row.size() % 4 != 0) row += '0';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace symbols_test
