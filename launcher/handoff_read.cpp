#include "launcher/handoff_read.h"

#include "platform/textstream.h"

namespace {

constexpr int kLineSize = 256;         // a hand-off line: up to 255 bytes
constexpr size_t kLongestLine = 4096;  // a re-invocation line read whole, within reason

bool is_blank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool names_engine(const std::string& word) {
  std::string upper;
  for (char c : word) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper == "MOK_OVL" || upper == "MOK_OVL.EXE";
}

bool read_first_line(TextReader& reader, std::string& line, bool whole) {
  char buffer[kLineSize];
  line.clear();
  for (;;) {
    int n = reader.read_line(buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
    if (!whole || buffer[n - 1] == '\n' || line.size() >= kLongestLine) break;
  }
  reader.close();
  if (line.empty()) return false;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
}

int decimal_value(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && is_blank(text[i]) && text[i] != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  }
  return static_cast<int>(negative ? -value : value);
}
