/*
 * Answers --version with the build's version string and --help with a fixed series of texts, both
 * through console_puts; for another word it writes nothing and returns false, so the caller goes
 * on.
 */
#include "launcher/info.h"

#include <cstring>
#include <initializer_list>

#include "platform/console.h"
#include "texts.h"

#ifndef MOK_VERSION
#error "MOK_VERSION is given by the build"
#endif

bool answer_info_option(const char* word) {
  if (std::strcmp(word, "--version") == 0) {
    console_puts("mok " MOK_VERSION "\n");
    return true;
  }
  if (std::strcmp(word, "--help") != 0) return false;
  for (const char* line :
       {texts::kUsage1, texts::kUsage2, texts::kUsage3, texts::kUsage4, texts::kUsage5,
        texts::kUsage6, texts::kUsage7, texts::kHelpOptions, texts::kHelpEnvironment,
        texts::kHelpPrinter, texts::kHelpEmsPages, texts::kHelpCharset, texts::kHelpToday})
    console_puts(line);
  return true;
}
