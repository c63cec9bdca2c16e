#include "platform/charset.h"

#include <cerrno>
#include <cstring>

#include "text/sjis.h"

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// Upper case without '-' and '_', so that "Shift_JIS" and "SHIFT-JIS" compare equal.
std::string normalized(const char* codeset) {
  std::string out;
  for (const char* p = codeset; *p; ++p) {
    char c = *p;
    if (c == '-' || c == '_') continue;
    c = upper_ascii(c);
    out += c;
  }
  return out;
}

// Converts all of `in`; -1 with errno on failure, the output appended only on success.
int convert_all(iconv_t cd, const char* in, size_t n, std::string& out) {
  char buffer[64];
  char* src = const_cast<char*>(in);
  size_t src_left = n;
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  if (r == static_cast<size_t>(-1)) return -1;
  if (src_left != 0) {
    errno = EINVAL;
    return -1;
  }
  out.append(buffer, sizeof buffer - dst_left);
  return 0;
}

}  // namespace

bool codeset_is_raw(const char* codeset) {
  if (codeset == nullptr || *codeset == 0) return true;
  static const char* const kRaw[] = {"ANSIX3.41968", "ASCII",      "USASCII", "646",
                                     "SHIFTJIS",     "SJIS",       "CP932",   "WINDOWS31J",
                                     "MSKANJI",      "CSSHIFTJIS", "IBM943",  "MS932"};
  std::string name = normalized(codeset);
  for (const char* raw : kRaw) {
    if (name == raw) return true;
  }
  return false;
}

bool OutputConverter::open(const char* codeset) {
  close();
  cd_ = iconv_open(codeset, "CP932");
  return is_open();
}

void OutputConverter::close() {
  if (is_open()) iconv_close(cd_);
  cd_ = kNoConversion;
  held_ = -1;
}

bool OutputConverter::convert_one(const char* bytes, size_t n, std::string& out) {
  return convert_all(cd_, bytes, n, out) == 0;
}

void OutputConverter::convert(const char* data, size_t n, std::string& out) {
  if (!is_open()) {
    out.append(data, n);
    return;
  }
  size_t i = 0;
  if (held_ >= 0 && n > 0) {
    char pair[2] = {static_cast<char>(held_), data[0]};
    held_ = -1;
    if (convert_one(pair, 2, out)) {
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
    if (is_lead_byte(b)) {
      if (i + 1 == n) {
        held_ = b;
        return;
      }
      if (convert_one(data + i, 2, out)) {
        i += 2;
      } else {
        out += data[i];
        ++i;
      }
      continue;
    }
    if (!convert_one(data + i, 1, out)) out += data[i];
    ++i;
  }
}

void OutputConverter::finish(std::string& out) {
  if (held_ >= 0) out += static_cast<char>(held_);
  held_ = -1;
}

bool InputConverter::open(const char* codeset) {
  close();
  cd_ = iconv_open("CP932", codeset);
  return is_open();
}

void InputConverter::close() {
  if (is_open()) iconv_close(cd_);
  cd_ = kNoConversion;
  pending_.clear();
}

void InputConverter::feed(unsigned char b, std::string& out) {
  if (!is_open() || (pending_.empty() && b < 0x80)) {
    out += static_cast<char>(b);
    return;
  }
  pending_ += static_cast<char>(b);
  constexpr size_t kLongestSequence = 8;
  for (;;) {
    if (convert_all(cd_, pending_.data(), pending_.size(), out) == 0) {
      pending_.clear();
      return;
    }
    if (errno == EINVAL && pending_.size() < kLongestSequence) return;  // wait for more bytes
    if (errno == EINVAL || pending_.size() == 1) {
      out += pending_;
      pending_.clear();
      return;
    }
    // The last byte broke the sequence: what came before passes unchanged, the last starts anew.
    char last = pending_.back();
    out.append(pending_, 0, pending_.size() - 1);
    pending_.clear();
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
