/*
 * Finds the locale's codeset and converts between it and CP932 with iconv, for whole texts, single
 * characters and byte streams. Texts, streams and two of the character lookups go through
 * Conversion, which appends a result only when the entire input converted, so callers can pass the
 * original bytes on after a failure. The stream converters keep an unfinished character between
 * calls; finish must follow the last piece, or those bytes are lost. The codeset is read once per
 * process, while the descriptors that decode single CP932 characters belong to each thread.
 */
#include "platform/charset.h"

#include <langinfo.h>

#include <cassert>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "text/sjis.h"

namespace {

// The value iconv_open returns on failure; it also marks a closed Conversion, so it must never
// reach iconv or iconv_close.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// The codeset that the locale's name gives ("ja_JP.UTF-8@x" gives "UTF-8"), for a locale that
// is named but not installed.
std::string codeset_of_locale_name() {
  // The first variable that is set and not empty decides, as in setlocale. If its name has no dot
  // the result is empty, which codeset_is_raw takes as no conversion; later variables are not
  // tried.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = getenv(variable);
    if (name == nullptr || *name == 0) continue;
    const char* dot = strchr(name, '.');
    if (dot == nullptr) return "";
    std::string codeset = dot + 1;
    size_t at = codeset.find('@');
    if (at != std::string::npos) codeset.resize(at);
    return codeset;
  }
  return "";
}

// The UTF-8 form of a code point from U+0080 to U+FFFF; its length.
size_t encode_utf8(int32_t cp, char out[3]) {
  // Two bytes hold 11 bits, three hold 16. U+3042 takes the long form: 3042h gives E3 81 82.
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (cp >> 12));
  out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  return 3;
}

// Each thread's conversion of CP932 characters to UTF-32LE, opened on first use.
Conversion& cp932_to_utf32() {
  thread_local Conversion conversion;
  // A failed open is remembered too, so a system without this conversion is asked once per thread
  // and not for every character.
  thread_local bool tried = false;
  if (!tried) {
    tried = true;
    conversion.open("UTF-32LE", "CP932");
  }
  return conversion;
}

}  // namespace

// ---- the locale ----

std::string codeset_key(const char* codeset) {
  // Makes spellings comparable: Shift_JIS and shift-jis both give SHIFTJIS. Other punctuation
  // stays, so ANSI_X3.4-1968 keeps its dot, as the list in codeset_is_raw expects.
  std::string out;
  for (const char* p = codeset; *p; ++p) {
    char c = *p;
    if (c == '-' || c == '_') continue;
    out += upper_ascii(c);
  }
  return out;
}

std::string read_locale_codeset() {
  // Only the character type is read: the other categories would load their files for nothing.
  const char* current = setlocale(LC_CTYPE, nullptr);
  // A later setlocale call may overwrite the string returned here, so the name is copied before
  // the locale is switched, then used to switch back.
  std::string saved = current != nullptr ? current : "C";
  std::string found;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    found = nl_langinfo(CODESET);
  } else {
    found = codeset_of_locale_name();
  }
  setlocale(LC_CTYPE, saved.c_str());
  return found;
}

const std::string& locale_codeset() {
  // Kept for the whole process: a change of the environment after the first call has no effect.
  static const std::string codeset = read_locale_codeset();
  return codeset;
}

bool locale_is_utf8() {
  return codeset_key(locale_codeset().c_str()) == "UTF8";
}

// True when bytes in this codeset are passed on unconverted: the ASCII names, the Shift_JIS
// family, and a null or empty name. The entries must be in the form codeset_key makes, upper case
// without hyphens or underscores, or they never match.
bool codeset_is_raw(const char* codeset) {
  if (codeset == nullptr || *codeset == 0) return true;
  static const char* const kRaw[] = {"ANSIX3.41968", "ASCII",      "USASCII", "646",
                                     "SHIFTJIS",     "SJIS",       "CP932",   "WINDOWS31J",
                                     "MSKANJI",      "CSSHIFTJIS", "IBM943",  "MS932"};
  std::string name = codeset_key(codeset);
  for (const char* raw : kRaw) {
    if (name == raw) return true;
  }
  return false;
}

// ---- whole texts ----

bool Conversion::open(const char* to, const char* from) {
  close();
  cd_ = iconv_open(to, from);
  return is_open();
}

void Conversion::close() {
  if (is_open()) iconv_close(cd_);
  cd_ = kNoConversion;
}

// Needs an open descriptor. On failure out is unchanged and errno tells why; InputConverter::feed
// relies on EINVAL meaning a character cut short.
bool Conversion::convert(const char* in, size_t n, std::string& out) {
  assert(is_open());
  // Room for the longest forms of the short pieces the streams convert, and four bytes a byte
  // for a whole text.
  char small[64];
  std::string large;
  // Up to 14 bytes fit the stack buffer (14 * 4 + 8 = 64), so stream pieces need no allocation; a
  // text of 100 bytes gets 408.
  const size_t room = n * 4 + 8;
  char* buffer = small;
  size_t size = sizeof small;
  if (room > size) {
    large.assign(room, 0);
    buffer = large.data();
    size = room;
  }
  char* src = const_cast<char*>(in);
  size_t src_left = n;
  char* dst = buffer;
  size_t dst_left = size;
  // Returns the descriptor to its initial state, so that an earlier failed call cannot affect this
  // one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
  if (r == static_cast<size_t>(-1)) return false;
  if (src_left != 0) {
    errno = EINVAL;
    return false;
  }
  out.append(buffer, size - dst_left);
  return true;
}

bool convert_text(const char* to, const char* from, const std::string& in, std::string& out) {
  Conversion conversion;
  if (!conversion.open(to, from)) return false;
  // The result is built apart, so out keeps its old value on failure and may be the same string as
  // in.
  std::string converted;
  if (!conversion.convert(in.data(), in.size(), converted)) return false;
  out = converted;
  return true;
}

std::string word_from_locale(const char* word) {
  std::string text = word;
  if (!has_high_byte(text.data(), text.size())) return text;  // ASCII: the locale is not read
  const std::string& codeset = locale_codeset();
  if (codeset_is_raw(codeset.c_str())) return text;
  std::string converted;
  if (!convert_text("CP932", codeset.c_str(), text, converted)) return text;
  return converted;
}

// ---- single characters ----

long unicode_of_cp932(unsigned code) {
  Conversion& conversion = cp932_to_utf32();
  if (!conversion.is_open() || code > 0xFFFF) return -1;
  char in[2];
  size_t n = 1;
  if (code < 0x100) {
    in[0] = static_cast<char>(code);
  } else {
    in[0] = static_cast<char>(code >> 8);
    in[1] = static_cast<char>(code & 0xFF);
    n = 2;
  }
  // For example 82A0h comes out as the bytes 42 30 00 00, which are joined below to 3042h. A lone
  // lead byte fails to convert, and 4142h gives two characters, eight bytes, so both return -1.
  std::string out;
  // Exactly one character must come out of the whole input.
  if (!conversion.convert(in, n, out) || out.size() != 4) return -1;
  const auto byte = [&](size_t i) {
    return static_cast<unsigned long>(static_cast<unsigned char>(out[i]));
  };
  return static_cast<long>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

bool cp932_converts() {
  return cp932_to_utf32().is_open();
}

// Returns the number of bytes put in out, 0 when there is no CP932 form. ASCII is outside the
// accepted range and also gives 0, so callers must handle it themselves.
int cp932_of_unicode(int32_t code_point, unsigned char out[2]) {
  if (code_point < 0x80 || code_point > 0xFFFF) return 0;
  static Conversion conversion;
  static const bool opened = conversion.open("CP932", "UTF-8");
  if (!opened) return 0;
  char in[3];
  std::string made;
  if (!conversion.convert(in, encode_utf8(code_point, in), made)) return 0;
  if (made.size() == 1) {
    out[0] = static_cast<unsigned char>(made[0]);
    return 1;
  }
  if (made.size() == 2 && static_cast<unsigned char>(made[0]) >= 0x81) {
    out[0] = static_cast<unsigned char>(made[0]);
    out[1] = static_cast<unsigned char>(made[1]);
    return 2;
  }
  return 0;
}

// ---- streams ----

bool OutputConverter::open(const char* codeset) {
  held_ = -1;
  return conversion_.open(codeset, "CP932");
}

void OutputConverter::close() {
  conversion_.close();
  held_ = -1;
}

void OutputConverter::convert(const char* data, size_t n, std::string& out) {
  if (!is_open()) {
    out.append(data, n);
    return;
  }
  size_t i = 0;
  // The last piece ended in a lead byte; it is tried with the first byte of this one. If 82h was
  // held and A0h arrives, the pair converts and A0h is skipped. If the pair fails, the held byte
  // goes out as it is and data[0] is handled afresh below.
  if (held_ >= 0 && n > 0) {
    char pair[2] = {static_cast<char>(held_), data[0]};
    held_ = -1;
    if (conversion_.convert(pair, 2, out)) {
      i = 1;
    } else {
      out += pair[0];
    }
  }
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(data[i]);
    if (b < 0x80) {
      size_t start = i;
      while (i < n && static_cast<unsigned char>(data[i]) < 0x80) ++i;
      out.append(data + start, i - start);
      continue;
    }
    // A lead byte at the end of the piece waits in held_ for the next call. When a pair fails,
    // only the lead byte is passed on, so the second byte is still read as a character of its own.
    if (is_lead_byte(b)) {
      if (i + 1 == n) {
        held_ = b;
        return;
      }
      if (conversion_.convert(data + i, 2, out)) {
        i += 2;
      } else {
        out += data[i];
        ++i;
      }
      continue;
    }
    if (!conversion_.convert(data + i, 1, out)) out += data[i];
    ++i;
  }
}

void OutputConverter::finish(std::string& out) {
  if (held_ >= 0) out += static_cast<char>(held_);
  held_ = -1;
}

bool InputConverter::open(const char* codeset) {
  pending_.clear();
  return conversion_.open("CP932", codeset);
}

void InputConverter::close() {
  conversion_.close();
  pending_.clear();
}

// Bytes gather in pending_ until they convert. From UTF-8, E3 and E3 81 are incomplete and wait;
// E3 81 82 converts to 82 A0 and empties pending_. ASCII outside a sequence skips the conversion.
void InputConverter::feed(unsigned char b, std::string& out) {
  if (!is_open() || (pending_.empty() && b < 0x80)) {
    out += static_cast<char>(b);
    return;
  }
  pending_ += static_cast<char>(b);
  constexpr size_t kLongestSequence = 8;
  for (;;) {
    if (conversion_.convert(pending_.data(), pending_.size(), out)) {
      pending_.clear();
      return;
    }
    if (errno == EINVAL && pending_.size() < kLongestSequence) return;  // wait for more bytes
    // A sequence still incomplete at eight bytes, or a single byte that is invalid, is given out
    // unchanged, which keeps pending_ bounded.
    if (errno == EINVAL || pending_.size() == 1) {
      out += pending_;
      pending_.clear();
      return;
    }
    // The last byte broke the sequence: what came before passes unchanged, the last starts anew.
    char last = pending_.back();
    out.append(pending_, 0, pending_.size() - 1);
    pending_.clear();
    // After E3 41 the E3 has gone out and 41h follows directly. A high byte goes round the loop
    // again alone, where it converts, waits or is passed on, so the loop ends.
    if (static_cast<unsigned char>(last) < 0x80) {
      out += last;
      return;
    }
    pending_ += last;
  }
}

void InputConverter::finish(std::string& out) {
  out += pending_;
  pending_.clear();
}

namespace {

// One thread's descriptor from CP932 to UTF-32 (little-endian, no byte order mark).
struct CodePointDecoder {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  CodePointDecoder() = default;
  ~CodePointDecoder() {
    if (cd != kNoConversion) iconv_close(cd);
  }
  // A copy would close the same descriptor twice.
  CodePointDecoder(const CodePointDecoder&) = delete;
  CodePointDecoder& operator=(const CodePointDecoder&) = delete;
};

iconv_t code_point_decoder() {
  thread_local CodePointDecoder decoder;
  return decoder.cd;
}

}  // namespace

long cp932_code_point(unsigned code) {
  const iconv_t cd = code_point_decoder();
  if (cd == kNoConversion || code > 0xFFFF) return -1;
  char in[2];
  size_t in_left = 1;
  if (code < 0x100) {
    in[0] = static_cast<char>(code);
  } else {
    in[0] = static_cast<char>(code >> 8);
    in[1] = static_cast<char>(code & 0xFF);
    in_left = 2;
  }
  // Room for two UTF-32 characters, so a code that decodes to two is seen by its length of eight
  // bytes and refused.
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  // Exactly one character must come out of the whole input.
  if (r == static_cast<size_t>(-1) || in_left != 0 || sizeof out - out_left != 4) return -1;
  return static_cast<long>(out[0] | out[1] << 8 | out[2] << 16 |
                           static_cast<unsigned long>(out[3]) << 24);
}

bool cp932_code_points_available() {
  return code_point_decoder() != kNoConversion;
}
