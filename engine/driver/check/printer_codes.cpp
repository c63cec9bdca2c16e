// The check of printer code values written the ways people write them elsewhere.
#include "engine/driver/check/printer_codes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/driver/check/findings.h"
#include "engine/layout/printer_codes.h"
#include "text/decimal.h"
#include "text/textops.h"

namespace check {

namespace {

// Finds printer code values that would send other bytes than the writer meant. check_code_line
// looks for a known key and steps through the value after it, handing each closed bracket group to
// check_group at once and gathering what lies outside quotes and brackets for check_outside at the
// end. Group findings of a line therefore come before those on outside words. A line without a
// known key gives no finding.
const char* const kGroupNames[] = {"ESC", "CR", "LF", "FF"};

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Blanks around the number and one sign are allowed: " +27 " passes, "2 7" and an empty text do
// not.
bool all_digits(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  while (*p == ' ') ++p;
  return *p == 0;
}

std::string upper(std::string text) {
  for (char& c : text) c = upper_ascii(c);
  return text;
}

// A bracket group that the parser takes for a decimal number although it was meant otherwise.
void check_group(const std::string& group) {
  if (group.empty()) return;
  for (const char* name : kGroupNames) {
    if (group == name) return;
  }
  if (group == "i" || group == "c" || group[0] == 'n') return;
  if (all_digits(group)) return;
  const std::string shown = quoted(("[" + group + "]").c_str());
  // The mask keeps the value shown within 0 to 255, as one byte is sent.
  const long byte = decimal32(group.c_str()) & 0xFF;
  for (const char* name : kGroupNames) {
    // Names are tried before hex because "ff" is both: [ff] is answered with [FF], not with 255.
    if (upper(group) == name) {
      report_here(shown + " is read as the byte " + number(byte) +
                  ": control names are upper case (write [" + name + "])");
      return;
    }
  }
  std::string hex = group;
  // "0x1B" becomes "1B". A bare "0x" is left whole and then fails on its "x".
  if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex = hex.substr(2);
  // Two digits at most, so the value fits a byte: "1B" leads to the advice [27]. A group such as
  // "10" never gets here, as all_digits has already accepted it as decimal.
  bool is_hex = !hex.empty() && hex.size() <= 2;
  for (char c : hex) is_hex = is_hex && is_hex_digit(c);
  if (is_hex) {
    const long value = std::strtol(hex.c_str(), nullptr, 16);
    report_here(shown + " is read as the byte " + number(byte) +
                ": a number in brackets is decimal (write [" + number(value) + "] for hex " +
                upper(hex) + ")");
    return;
  }
  report_here(shown + " is read as the byte " + number(byte) +
              ": a group is ESC, CR, LF, FF, a decimal number, n, i or c");
}

// Bytes outside quotes and brackets, which the parser does not take.
void check_outside(const std::string& outside) {
  std::string word;
  // Judges the word gathered so far and empties it. An empty word is skipped, so several
  // separators in a row do no harm.
  auto flush = [&] {
    if (word.empty()) return;
    const std::string name = upper(word);
    bool control = false;
    for (const char* n : kGroupNames) control = control || name == n;
    if (control) {
      report_here(quoted(word.c_str()) +
                  " outside brackets is not taken: no byte is sent (write [" + name + "])");
    } else if (word.size() >= 3 && word.front() == '\'' && word.back() == '\'') {
      // The test for three characters or more ensures something stands between the quotes: 'E'
      // gives the inner text E, while '' falls to the general message.
      std::string inner = word.substr(1, word.size() - 2);
      report_here(quoted(word.c_str()) + ": single quotes are not taken, nor " +
                  quoted(inner.c_str()) + " (write \"" + inner + "\")");
    } else {
      report_here(quoted(word.c_str()) +
                  " outside quotes and brackets is not taken: no byte is sent (write text in \"\" "
                  "and bytes in [ ])");
    }
    word.clear();
  };
  for (size_t i = 0; i < outside.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(outside[i]);
    if (b <= ' ' || b == ',' || b == '+') {
      flush();
      continue;
    }
    word.push_back(static_cast<char>(b));
  }
  // The last word has no separator after it and needs this call to be judged.
  flush();
}

}  // namespace

void check_code_line(const char* line) {
  const char* p = line;
  while (*p != 0 && static_cast<unsigned char>(*p) <= ' ') ++p;
  const char* value = nullptr;
  // The loop does not stop at a match, so if two key texts fit, the later one in the table decides
  // where the value starts.
  for (int entry = 0; entry < kCodeKeys; ++entry) {
    size_t length = std::strlen(kCodeKeyTexts[entry]);
    if (std::strncmp(p, kCodeKeyTexts[entry], length) == 0) value = p + length;
  }
  if (value == nullptr) return;
  // The value as the parser steps through it: quoted texts, bracket groups, and what lies outside.
  std::string outside;
  bool in_text = false;
  bool after_backslash = false;
  const char* group = nullptr;
  for (const char* q = value; *q != 0;) {
    unsigned char b = static_cast<unsigned char>(*q);
    // A double-byte character is stepped over whole, so that a second byte equal to a quote,
    // bracket or backslash is not taken for one.
    if (is_lead_byte(b) && q[1] != 0) {
      if (!in_text && group == nullptr) outside.append(q, 2);
      q += 2;
      after_backslash = false;
      continue;
    }
    if (!after_backslash && b == '"') {
      in_text = !in_text;
      // The blank parts the words on both sides: ESC"A"CR leaves ESC and CR, not ESCCR.
      outside.push_back(' ');
    } else if (!after_backslash && b == '[' && group == nullptr) {
      group = q + 1;
      outside.push_back(' ');
    } else if (!after_backslash && b == ']' && group != nullptr) {
      // Only a closed group is checked. The text after a "[" that is never closed goes neither
      // here nor to `outside`.
      check_group(std::string(group, static_cast<size_t>(q - group)));
      group = nullptr;
    } else if (!in_text && group == nullptr) {
      outside.push_back(static_cast<char>(b));
    }
    // Holds for the next byte only: a quote or bracket right after a backslash opens and closes
    // nothing.
    after_backslash = b == '\\';
    ++q;
  }
  check_outside(outside);
}

}  // namespace check
