// What the launcher reads: the first line of a hand-off file, the words of an engine command
// line, and the number of the error file.
#pragma once
#include <string>
#include <vector>

class TextReader;

// The first line of an open hand-off file without its line end, up to 255 bytes; false when
// nothing can be read. With `whole`, a line (the re-invocation line) is read on past 255 bytes,
// up to 4096, since a long list of definition files must not lose its last names. Closes the
// reader.
bool read_first_line(TextReader& reader, std::string& line, bool whole = false);

// The line split at blanks (bytes up to 32) into words, as DOS hands a command line to a program.
std::vector<std::string> split_words(const std::string& line);

// True when the word names the engine: mok_ovl or mok_ovl.exe in any letter case.
bool names_engine(const std::string& word);
