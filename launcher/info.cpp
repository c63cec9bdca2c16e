#include "launcher/info.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/console.h"
#include "texts.h"

#ifndef MOK_VERSION
#error "MOK_VERSION is given by the build"
#endif

namespace {

// The language of messages as the locale's settings name it: LC_ALL, else LC_MESSAGES, else LANG
// (the first one set and not empty); Japanese when it begins with "ja".
bool messages_in_japanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != 0) return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

}  // namespace

bool answer_info_option(const char* word) {
  if (std::strcmp(word, "--version") == 0) {
    console_puts("mok " MOK_VERSION "\n");
    return true;
  }
  if (std::strcmp(word, "--help") != 0) return false;
  if (!messages_in_japanese()) {
    console_puts(texts::kHelpEnglish);
    return true;
  }
  for (const char* line :
       {texts::kUsage1, texts::kUsage2, texts::kUsage3, texts::kUsage4, texts::kUsage5,
        texts::kUsage6, texts::kUsage7, texts::kHelpOptions, texts::kHelpEnvironment,
        texts::kHelpPrinter, texts::kHelpEmsPages, texts::kHelpCharset, texts::kHelpToday})
    console_puts(line);
  return true;
}
