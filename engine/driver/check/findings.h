// The findings of a check run, written as FILE:LINE: text and counted, and the pieces their texts
// are made of: quotes, numbers, key words and the known word nearest to one written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace check {

// The line being handled: where the findings on it are placed, and the line as it was read (before
// its variables are substituted and its comment dropped; without its line end; of a line longer
// than a read, the part read as a line of its own).
struct CheckPlace {
  const char* file = "";
  int32_t line = 0;
  std::string raw;
};
extern CheckPlace check_place;

// Keeps one finding ("FILE:LINE: text", or "FILE: text" for line 0) and counts it; the findings
// are written by write_findings.
void report(const char* file, int32_t line, const std::string& text);
// The file is met in the check (its place in the order of the report): files are written in the
// order first met, each file's findings together, in line order.
void note_file(const char* file);
// Writes the findings kept since the last call on the console, grouped by file in the order the
// files were met, each file's in line order (findings of one line in the order found), and forgets
// them and the files.
void write_findings();
// A finding on the line being handled.
void report_here(const std::string& text);
// Findings on the lines of `file` from `line` on are left out until unmute_findings.
void mute_findings(const char* file, int32_t line);
void unmute_findings();
// The findings written since the count was last cleared.
int finding_count();
void clear_finding_count();

std::string quoted(const char* text);  // the text in double quotes
std::string number(long value);        // decimal
// The words joined by ", ".
std::string word_list(const char* const* words, int count);
// The key part of a line: up to and including the first "=", else up to the first blank or a byte
// of stops; double-byte characters whole.
std::string key_part(const char* line, const char* stops = "");
// True when the value, after blanks and a sign, starts with a digit (a number, not read as 0).
bool has_digits(const char* value);
// The known word nearest to `written` by characters within reach (a third of the word's
// characters, at least one), or empty.
std::string nearest(const char* written, const std::vector<std::string>& known);
// " (did you mean "WORD"?)" for the nearest known word, or empty.
std::string suggestion(const char* written, const std::vector<std::string>& known);

}  // namespace check
