// The command line of the preview: mok --preview [--port=N] FILE.
#pragma once
#include <string>

namespace preview {

struct Options {
  int port = 0;  // 0: a free port
  std::string file;
};

// Reads the words after --preview. False with `error` set (a sentence without "mok: ") on a
// mistake: no file or more than one, an unknown option, a port that is not 0 to 65535.
bool parse_options(int count, const char* const* words, Options* options, std::string* error);

// The usage line printed after a mistake.
inline constexpr char kUsage[] = "usage: mok --preview [--port=N] FILE";

}  // namespace preview
