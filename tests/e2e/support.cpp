/*
 * Splits, counts and sorts program output for comparison, builds expected screens and definition
 * text, and starts the programs run beside mok. The functions keep no state; those that start a
 * program work in the caller's Scratch. Some expected texts come back as Shift-JIS bytes, others
 * still in the notation of sj().
 */
#include "tests/e2e/support.h"

#include <algorithm>
#include <sstream>

#include "tests/e2e/expected.h"

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Text ending in LF gives no extra empty line, and empty text gives no lines: "a\r\n\nb" becomes
  // "a\r", "", "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> nonempty_lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string& line : lines_of(text)) {
    // The CR goes first, so that a line holding only a CR counts as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> sorted(std::vector<std::string> strings) {
  std::sort(strings.begin(), strings.end());
  return strings;
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

std::string print_msg_section(const std::string& text) {
  return "/PRINT_MSG\n" + text + "\n/END\n";
}

std::string abort_prompt() {
  return sj(kAbortPrompt);
}

std::string listing_screen(const std::string& page, const std::string& files,
                           const std::string& labels) {
  // Not yet converted: the caller passes the result through sj(), unlike that of abort_prompt().
  return std::string("{ESC}[2J") + kSeparator +
         "         タグ印刷ユーティリティー(MOK.EXE ver 1.0){LF}"
         "--------------------------------【ページ定義】---------------------------------{LF}" +
         page + "{TAB}印刷(定義)ﾌｧｲﾙ= " + files + "{LF}" +
         "--------------------------------【ラベル定義】---------------------------------{LF}" +
         labels + kSeparator + kStartPrompt;
}

std::string mokview() {
  return build_dir() + "/mokview";
}

RunResult run_shell(Scratch& s, const std::string& line, const std::string& keys) {
  return s.run_program("/bin/sh", {"-c", line}, keys);
}
