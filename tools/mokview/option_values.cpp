/*
 * Turns option text into numbers, pairs and formats, where each number reader clears errno,
 * converts, then refuses the text unless the conversion used all of it, and a false result leaves
 * the message to the caller.
 */
#include "tools/mokview/option_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace mokview {

namespace {

bool parse_double(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // strtod reads "inf" and "nan" without an error, hence the isfinite test; "2.5mm" is refused
  // because end stops at the first m.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace

// "AxB" or, when one is allowed, "A" for both.
bool read_pair(const std::string& text, bool single_allowed, double* a, double* b) {
  // "160x120" splits at index 3; in "1x2x3" the second part, "2x3", stops at its x and fails.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) {
    if (!single_allowed || !parse_double(text, a)) return false;
    *b = *a;
    return true;
  }
  return parse_double(text.substr(0, x), a) && parse_double(text.substr(x + 1), b);
}

bool read_decimal(const std::string& text, double* value) {
  return parse_double(text, value);
}

bool read_format(const std::string& text, Format* format) {
  if (text == "pdf") {
    *format = Format::kPdf;
  } else if (text == "png") {
    *format = Format::kPng;
  } else if (text == "pbm" || text == "pnm") {
    *format = Format::kPbm;
  } else {
    return false;
  }
  return true;
}

bool read_integer(const std::string& text, long* value) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  // Empty text would pass the end test, as end then points at the terminator.
  if (text.empty() || *end != '\0' || errno != 0) return false;
  *value = n;
  return true;
}

std::string lower_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace mokview
