// The launcher's own options, answered without running the engine: --help and --version.
#pragma once

// True when the word is --help or --version; then the answer has been written to the console.
bool answer_info_option(const char* word);
