// Names and words between the locale's character set and the engine's Shift-JIS: command-line
// words typed on a UTF-8 terminal, and file names that Linux users save in UTF-8.
#pragma once
#include <string>

// The codeset of the locale (LC_CTYPE after setlocale(LC_CTYPE, "")), or the one its name gives
// when the locale is named but not installed; empty when none. The program's own locale is left as
// it was. read_locale_codeset reads it afresh, locale_codeset once for the run.
std::string read_locale_codeset();
const std::string& locale_codeset();

// True when the locale's codeset is UTF-8.
bool locale_is_utf8();

// A word in the locale's codeset as Shift-JIS (CP932). Unchanged when the locale is ASCII or
// Shift-JIS, when the word is plain ASCII, or when it does not convert as a whole (a word that is
// Shift-JIS already, such as the names of a re-invocation line).
std::string word_from_locale(const char* word);

// The UTF-8 form of a Shift-JIS name; empty when it holds no byte above 127 or does not convert.
std::string sjis_name_as_utf8(const std::string& name);
