// Helpers that many end-to-end cases share: splitting and counting console text, the texts of
// definition files written in the cases, and the programs run beside mok.
#pragma once
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// The lines of a text split at LF, each kept as it is (a CR before the LF stays); a last line
// without a line end counts as a line.
std::vector<std::string> lines_of(const std::string& text);

// The lines of a text split at LF with a CR before the LF dropped, empty lines left out.
std::vector<std::string> nonempty_lines_of(const std::string& text);

// The strings sorted, for comparing what was found in no particular order.
std::vector<std::string> sorted(std::vector<std::string> strings);

// How often `part` (not empty) stands in `text`, overlapping ones counted each.
int count_of(const std::string& text, const std::string& part);

// UTF-8 text of a case as a plain string.
std::string utf8(const char8_t* text);

// A /PRINT_MSG section printing the one line `text` (UTF-8, no line end).
std::string print_msg_section(const std::string& text);

// The abort prompt after an error message, as the console shows it (Shift-JIS bytes).
std::string abort_prompt();

// The listing screen, from its clear-screen sequence to the start prompt, in the notation of
// sj(): the page keys `page`, the file line naming `files`, the layout lines `labels`.
std::string listing_screen(const std::string& page, const std::string& files,
                           const std::string& labels);

// The preview program of the build.
std::string mokview();

// Runs a shell command line with /bin/sh in the folder, `keys` on its standard input, the
// environment of Scratch::run.
RunResult run_shell(Scratch& s, const std::string& line, const std::string& keys = "");
