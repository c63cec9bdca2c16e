// Input files saved in UTF-8: recognising them and turning their characters into Shift-JIS.
#pragma once
#include <cstddef>
#include <cstdint>

// How input files are read, from MOK_CHARSET: "sjis" (every file is Shift-JIS), "utf-8" (every
// file is UTF-8) or "auto" (each file is judged by its first bytes). Unset or any other value
// is auto. Letter case, '-' and '_' do not matter ("UTF8", "Shift_JIS" and "cp932" are taken).
enum class InputCharset { kAuto, kSjis, kUtf8 };
InputCharset input_charset_setting();
// False when MOK_CHARSET is set to a value that names none of the three (the launcher refuses
// to run then); unset or empty is auto.
bool input_charset_setting_known();

// How many bytes of a file's start are looked at to judge it.
constexpr size_t kCharsetWindow = 65536;

// True when the bytes start with the UTF-8 byte order mark EF BB BF.
bool starts_with_utf8_bom(const unsigned char* data, size_t n);

// True when the bytes hold at least one UTF-8 sequence of three or four bytes (Japanese text in
// UTF-8 always does; a Shift-JIS text of half-width kana can look like two-byte sequences, as
// ﾃｽ C3 BD does) and every byte above 127 is part of a valid sequence. When `whole` is false the
// bytes are only the start of the file, and a sequence cut off by their end counts as valid.
bool looks_like_utf8(const unsigned char* data, size_t n, bool whole);

// The same judgement on the whole of a regular file, read from its start with pread (the
// descriptor's offset is left where it was); the holes of a sparse file are zero bytes and are
// passed over unread. False when it cannot be read.
bool file_looks_like_utf8(int fd);

// The number of bytes of the UTF-8 sequence that `lead` starts (2 to 4); 0 when `lead` starts no
// sequence (a byte below 0x80 is a sequence of its own and gives 1).
int utf8_sequence_length(unsigned char lead);

// True for a byte that continues a UTF-8 sequence (10xxxxxx).
inline bool utf8_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Decodes the `length` bytes of one sequence (as utf8_sequence_length gave, continuation bytes
// checked by the caller). Returns the code point, or -1 for an overlong form, a surrogate or a
// value above U+10FFFF.
int32_t utf8_decode(const unsigned char* s, int length);

// The Shift-JIS (CP932) form of a code point above 127, as iconv converts it: writes 1 or 2 bytes
// to `out` and returns their number, 0 when the character has no Shift-JIS form. Each code point
// is converted once and remembered.
int sjis_of_code_point(int32_t code_point, unsigned char out[2]);
