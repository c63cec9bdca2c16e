// The launcher's front door: long options and MOK_CHARSET judged before anything runs.
#include "launcher/front_door.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/utf8_input.h"

namespace {

constexpr const char* kLongOptions[] = {"--help", "--version", "--check", "--preview"};

void usage_error(const std::string& what) {
  std::fprintf(stderr,
               "mok: %s\n"
               "usage: mok [/OPTION...] [:LABEL] FILE...\n"
               "       mok --check FILE...\n"
               "       mok --preview [--port=N] FILE\n"
               "       mok --help | --version\n",
               what.c_str());
}

}  // namespace

bool refuse_command_line(int argc, char** argv) {
  // The words after --preview are the preview's own (--port=N), judged by it.
  const bool preview = argc > 1 && std::strcmp(argv[1], "--preview") == 0;
  // With --preview as the first word the whole loop is skipped, yet the character set check after
  // it still applies. In a later place --preview is merely a known option, and the words around it
  // are judged here.
  for (int i = 1; i < argc && !preview; ++i) {
    const char* word = argv[i];
    if (word == nullptr || std::strncmp(word, "--", 2) != 0) continue;
    const char* equals = std::strchr(word, '=');
    // Cutting at the equals sign separates two errors: --check=x has the known name --check and is
    // refused for its value, while --foo=x is refused as unknown. A bare -- matches no entry and
    // is unknown too.
    const std::string name = equals != nullptr ? std::string(word, equals) : std::string(word);
    bool known = false;
    for (const char* option : kLongOptions) known = known || name == option;
    if (!known) {
      usage_error("unknown option " + std::string(word));
      return true;
    }
    if (equals != nullptr) {
      usage_error("the option " + name + " takes no value: " + word);
      return true;
    }
  }
  if (!input_charset_setting_known()) {
    // The value is read again for the message, so this branch counts on a failed check meaning
    // that the variable is set.
    usage_error(std::string("MOK_CHARSET=") + std::getenv("MOK_CHARSET") +
                " names no character set (sjis, utf-8 or auto)");
    return true;
  }
  return false;
}
