// The preview's command line.
#include "preview/options.h"

#include <cstring>

namespace preview {

namespace {

// Reads the words after --preview in one pass from left to right and stops at the first mistake:
// each word is tested as the port option, then as an unknown option, and what is left is the file.
constexpr char kPortOption[] = "--port=";

bool parse_port(const char* text, int* port) {
  // Five digits at most keep n within 99999, so the sum cannot overflow an int before the range
  // test.
  if (text[0] == 0 || std::strlen(text) > 5) return false;
  int n = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
  }
  if (n > 65535) return false;
  *port = n;
  return true;
}

}  // namespace

bool parse_options(int count, const char* const* words, Options* options, std::string* error) {
  *options = Options{};
  bool have_file = false;
  for (int i = 0; i < count; ++i) {
    const char* word = words[i];
    if (std::strncmp(word, kPortOption, std::strlen(kPortOption)) == 0) {
      if (!parse_port(word + std::strlen(kPortOption), &options->port)) {
        *error = std::string("the port must be a number from 0 to 65535: ") + word;
        return false;
      }
      continue;
    }
    // A lone "-" gets through here and is taken as the file.
    if (word[0] == '-' && word[1] != 0) {
      *error = std::string("unknown option ") + word;
      return false;
    }
    if (have_file) {
      *error = "--preview shows one definition file";
      return false;
    }
    options->file = word;
    have_file = true;
  }
  if (!have_file) {
    *error = "--preview needs a definition file";
    return false;
  }
  return true;
}

}  // namespace preview
