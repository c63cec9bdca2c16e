// Character sets: the locale's codeset and every conversion between the engine's Shift-JIS (CP932)
// and another character set. This is the only module that opens iconv.
#pragma once
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>

// ---- the locale ----

// The name of a codeset as it is compared: upper case, without '-' and '_', so that "Shift_JIS",
// "SHIFT-JIS" and "shiftjis" are one name.
std::string codeset_key(const char* codeset);

// The codeset of the locale (LC_CTYPE after setlocale(LC_CTYPE, "")), or the one its name gives
// when the locale is named but not installed; empty when none. The program's own locale is left as
// it was. read_locale_codeset reads it afresh, locale_codeset once for the run.
std::string read_locale_codeset();
const std::string& locale_codeset();
// True when the locale's codeset is UTF-8.
bool locale_is_utf8();
// True when a console of this codeset takes the engine's bytes unchanged: ASCII or Shift-JIS.
bool codeset_is_raw(const char* codeset);

// ---- whole texts ----

// One iconv conversion from one codeset to another. Not copied; closed when destroyed.
class Conversion {
 public:
  Conversion() = default;
  ~Conversion() { close(); }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  // Prepares the conversion (closing an earlier one); false when iconv has none.
  bool open(const char* to, const char* from);
  bool is_open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  void close();
  // Converts all n bytes of `in` from the initial state and appends the result to `out`. False,
  // with errno EILSEQ (a sequence that does not convert) or EINVAL (one cut off at the end), when
  // any of it does not convert; `out` is then unchanged. The conversion must be open.
  bool convert(const char* in, size_t n, std::string& out);

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

// Converts all of `in` from codeset `from` to codeset `to` into `out`; false when iconv has no
// such conversion or any of `in` does not convert.
bool convert_text(const char* to, const char* from, const std::string& in, std::string& out);

// A word in the locale's codeset as Shift-JIS (CP932). Unchanged when the locale is ASCII or
// Shift-JIS, when the word is plain ASCII, or when it does not convert as a whole (a word that is
// Shift-JIS already, such as the names of a re-invocation line).
std::string word_from_locale(const char* word);

// ---- single characters ----

// The Unicode code point of one CP932 character: a single byte (code < 0x100) or a double-byte
// one (lead << 8 | trail). -1 when it does not convert (no such character, or iconv has no CP932).
// Safe to call from several threads.
long unicode_of_cp932(unsigned code);
// True when iconv converts CP932 to Unicode here (else unicode_of_cp932 always gives -1).
bool cp932_converts();

// The CP932 form of a code point from U+0080 to U+FFFF, as iconv converts it: writes 1 or 2 bytes
// to `out` and returns their number, 0 when the character has no CP932 form. Converted afresh on
// each call (utf8_input.h remembers the answers).
int cp932_of_unicode(int32_t code_point, unsigned char out[2]);

// ---- streams ----

// CP932 to the console's codeset. Bytes that do not convert pass unchanged; a lead byte at the
// end of one piece is held and converted together with the first byte of the next.
class OutputConverter {
 public:
  // Prepares the conversion to codeset (closing an earlier one); false when iconv has none.
  bool open(const char* codeset);
  bool is_open() const { return conversion_.is_open(); }
  // Ends the conversion; a held byte is forgotten. Bytes then pass unchanged.
  void close();
  // Appends the n bytes of data, converted, to out (unchanged when not open).
  void convert(const char* data, size_t n, std::string& out);
  // Gives up a held lead byte unchanged.
  void finish(std::string& out);
  bool holding() const { return held_ >= 0; }

 private:
  Conversion conversion_;
  int held_ = -1;
};

// The console's codeset to CP932, a byte at a time as keys arrive. Bytes of a sequence that does
// not convert pass unchanged.
class InputConverter {
 public:
  // Prepares the conversion from codeset (closing an earlier one); false when iconv has none.
  bool open(const char* codeset);
  bool is_open() const { return conversion_.is_open(); }
  // Ends the conversion; pending bytes are forgotten. Bytes then pass unchanged.
  void close();
  // Takes one byte; appends to `out` the Shift-JIS bytes that are complete.
  void feed(unsigned char b, std::string& out);
  // At the end of input: the bytes of an unfinished sequence, unchanged.
  void finish(std::string& out);
  bool pending() const { return !pending_.empty(); }

 private:
  Conversion conversion_;
  std::string pending_;
};

// The Unicode code point of one CP932 character: a single byte (code below 0x100) or a
// double-byte one (lead << 8 | trail). -1 when the character has none, when code is above 0xFFFF,
// or when iconv has no CP932 here. Each thread converts through a descriptor of its own, opened
// at its first call and closed when the thread ends.
long cp932_code_point(unsigned code);

// Whether iconv converts CP932 to Unicode here (cp932_code_point() then answers).
bool cp932_code_points_available();
