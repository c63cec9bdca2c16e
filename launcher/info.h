// The launcher's own options, answered without running the engine: --help and --version.
#pragma once

// True when the word is --help or --version; then the answer has been written to the console:
// the help in Japanese when the locale's messages are Japanese (LC_ALL, LC_MESSAGES or LANG
// beginning with "ja"), else in English.
bool answer_info_option(const char* word);
