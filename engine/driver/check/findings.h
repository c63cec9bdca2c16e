// The findings of a check run, written as FILE:LINE: text and counted, and the pieces their texts
// are made of: quotes, numbers, key words and the known word nearest to one written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace check {

// The line being handled: where the findings on it are placed.
struct CheckPlace {
  const char* file = "";
  int32_t line = 0;
};
extern CheckPlace check_place;

// Writes one finding on the console ("FILE:LINE: text", or "FILE: text" for line 0) and counts it.
void report(const char* file, int32_t line, const std::string& text);
// A finding on the line being handled.
void report_here(const std::string& text);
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
