// The text stream reading a file that may be UTF-8: any bytes, read in pieces of any size.
// Input: one byte for the buffer size (2 to 256 bytes) and one for MOK_CHARSET (auto, utf-8, sjis),
// then the file. Checks that pieces stay in their buffer, positions only grow up to the file
// size, a seek to the start of a line reads that line again, and a file of valid UTF-8 whose
// characters all have a Shift-JIS form reads as iconv converts it.
#include <iconv.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/utf8_input.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

// The whole file converted by iconv, when it is UTF-8 with no CR, no byte 26 and every character
// convertible; false otherwise.
bool reference(const std::string& file, std::string& out) {
  std::string text = file;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (text.find_first_of(std::string("\r\x1A", 2)) != std::string::npos) return false;
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(text.size() * 2 + 8, 0);
  char* src = text.data();
  size_t src_left = text.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r != 0 || src_left != 0) return false;  // failed, or an irreversible (lossy) conversion
  out.resize(out.size() - dst_left);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setup_process();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int piece = 2 + data[0] % 255;
  static const char* const kSettings[] = {"auto", "utf-8", "sjis"};
  setenv("MOK_CHARSET", kSettings[data[1] % 3], 1);
  const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
  FILE* out = std::fopen("utf8_reader.txt", "wb");
  if (out == nullptr) return 0;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);

  TextReader reader;
  if (!reader.open_text("utf8_reader.txt")) abort();
  std::vector<char> buffer(static_cast<size_t>(piece) + 1, 'X');
  std::string all;
  std::vector<std::pair<int32_t, std::string>> line_starts;  // position, the piece read there
  int32_t last = reader.tell();
  bool at_line_start = true;
  for (;;) {
    int32_t before = reader.tell();
    int n = reader.read_line(buffer.data(), piece);
    if (n < 0 || n > piece - 1 || buffer[static_cast<size_t>(n)] != 0) abort();
    if (buffer[static_cast<size_t>(piece)] != 'X') abort();  // never past its buffer
    if (n == 0) break;
    std::string text(buffer.data(), static_cast<size_t>(n));
    if (at_line_start && line_starts.size() < 64) line_starts.push_back({before, text});
    at_line_start = text.back() == '\n';
    all += text;
    if (reader.tell() < last || reader.tell() > static_cast<int32_t>(file.size())) abort();
    last = reader.tell();
    if (reader.unconverted_offset() >= 0) {
      if (!reader.converting() || reader.unconverted_offset() >= reader.tell()) abort();
      if (reader.line_number_at(reader.unconverted_offset()) < 1) abort();
    }
  }
  for (const auto& [position, text] : line_starts) {
    if (!reader.seek(position)) abort();
    int n = reader.read_line(buffer.data(), piece);
    if (std::string(buffer.data(), static_cast<size_t>(n)) != text) abort();
  }
  std::string expected;
  if (reader.converting() && reference(file, expected) && all != expected) abort();
  if (!reader.converting() && file.find_first_of(std::string("\r\x1A", 2)) == std::string::npos &&
      all != file)
    abort();
  return 0;
}
