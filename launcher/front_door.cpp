#include "launcher/front_door.h"

#include <sys/stat.h>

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
               "       mok --help | --version\n",
               what.c_str());
}

// Why MOK_PRINTER names a printer that can take no job, or nullptr: a command that is empty, or
// a folder.
const char* printer_setting_fault() {
  const char* value = std::getenv("MOK_PRINTER");
  if (value == nullptr || value[0] == 0) return nullptr;
  if (value[0] == '|') {
    for (const char* p = value + 1; *p != 0; ++p) {
      if (static_cast<unsigned char>(*p) > ' ') return nullptr;
    }
    return "the command after | is empty";
  }
  struct stat st;
  if (stat(value, &st) == 0 && S_ISDIR(st.st_mode))
    return "it names a folder, not a printer or file";
  return nullptr;
}

}  // namespace

bool refuse_command_line(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (word == nullptr || std::strncmp(word, "--", 2) != 0) continue;
    const char* equals = std::strchr(word, '=');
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
  if (const char* printer = printer_setting_fault(); printer != nullptr) {
    std::fprintf(stderr, "mok: MOK_PRINTER='%s': %s; nothing is printed\n",
                 std::getenv("MOK_PRINTER"), printer);
    return true;
  }
  if (!input_charset_setting_known()) {
    usage_error(std::string("MOK_CHARSET=") + std::getenv("MOK_CHARSET") +
                " names no character set (sjis, utf-8 or auto)");
    return true;
  }
  return false;
}
