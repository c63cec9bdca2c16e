// Conversion between the engine's Shift-JIS (CP932) and the console's character set.
#pragma once
#include <iconv.h>

#include <string>

// True when a console of this codeset takes the engine's bytes unchanged: ASCII or Shift-JIS.
bool codeset_is_raw(const char* codeset);

// CP932 to the console's codeset. Bytes that do not convert pass unchanged; a lead byte at the
// end of one piece is held and converted together with the first byte of the next.
class OutputConverter {
 public:
  OutputConverter() = default;
  ~OutputConverter() { close(); }
  OutputConverter(const OutputConverter&) = delete;
  OutputConverter& operator=(const OutputConverter&) = delete;

  // Prepares the conversion to codeset (closing an earlier one); false when iconv has none.
  bool open(const char* codeset);
  bool is_open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Ends the conversion; a held byte is forgotten. Bytes then pass unchanged.
  void close();
  // Appends the n bytes of data, converted, to out (unchanged when not open).
  void convert(const char* data, size_t n, std::string& out);
  // Gives up a held lead byte unchanged.
  void finish(std::string& out);
  bool holding() const { return held_ >= 0; }

 private:
  bool convert_one(const char* bytes, size_t n, std::string& out);
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  int held_ = -1;
};

// The console's codeset to CP932, a byte at a time as keys arrive. Bytes of a sequence that does
// not convert pass unchanged.
class InputConverter {
 public:
  InputConverter() = default;
  ~InputConverter() { close(); }
  InputConverter(const InputConverter&) = delete;
  InputConverter& operator=(const InputConverter&) = delete;

  // Prepares the conversion from codeset (closing an earlier one); false when iconv has none.
  bool open(const char* codeset);
  bool is_open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Ends the conversion; pending bytes are forgotten. Bytes then pass unchanged.
  void close();
  // Takes one byte; appends to `out` the Shift-JIS bytes that are complete.
  void feed(unsigned char b, std::string& out);
  // At the end of input: the bytes of an unfinished sequence, unchanged.
  void finish(std::string& out);
  bool pending() const { return !pending_.empty(); }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  std::string pending_;
};

// The Unicode code point of one CP932 character: a single byte (code below 0x100) or a
// double-byte one (lead << 8 | trail). -1 when the character has none, when code is above 0xFFFF,
// or when iconv has no CP932 here. Each thread converts through a descriptor of its own, opened
// at its first call and closed when the thread ends.
long cp932_code_point(unsigned code);

// Whether iconv converts CP932 to Unicode here (cp932_code_point() then answers).
bool cp932_code_points_available();
