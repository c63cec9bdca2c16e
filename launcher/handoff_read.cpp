/*
 * Assembles a hand-off line from buffer-sized pieces, and breaks an engine command line into words
 * whose first one can be checked against the engine's names before it is run.
 */
#include "launcher/handoff_read.h"

#include "platform/textstream.h"
#include "text/sjis.h"

namespace {

constexpr int kHandoffLineSize = 256;  // a hand-off line: up to 255 bytes
constexpr size_t kLongestLine = 4096;  // a re-invocation line read whole, within reason

}  // namespace

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank_byte(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !is_blank_byte(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool names_engine(const std::string& word) {
  std::string upper;
  for (char c : word) upper += upper_ascii(c);
  return upper == "MOK_OVL" || upper == "MOK_OVL.EXE";
}

bool read_first_line(TextReader& reader, std::string& line, bool whole) {
  char buffer[kHandoffLineSize];
  line.clear();
  for (;;) {
    int n = reader.read_line(buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
    // A piece without a line feed at its end means the line goes on. The limit is tested after a
    // piece is added, so it stops the reading and trims nothing.
    if (!whole || buffer[n - 1] == '\n' || line.size() >= kLongestLine) break;
  }
  reader.close();
  // Tested before the line end is stripped: a lone line feed gives true with an empty line.
  if (line.empty()) return false;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
}
