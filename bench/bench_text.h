// Texts the benchmarks write their jobs with: UTF-8 into Shift-JIS, and counts and cuts by code
// point of UTF-8.
#pragma once
#include <iconv.h>

#include <string>

namespace bench {

// The UTF-8 text as Shift-JIS (CP932); the text unchanged when iconv cannot convert.
inline std::string to_sjis(const std::string& utf8) {
  std::string out(utf8.size() * 2 + 1, '\0');
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  char* src = const_cast<char*>(utf8.data());
  size_t src_left = utf8.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

// Code points of a UTF-8 text.
inline int code_points(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The first `count` code points of a UTF-8 text.
inline std::string first_code_points(const std::string& s, int count) {
  size_t i = 0;
  for (int n = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == count) break;
  }
  return s.substr(0, i);
}

}  // namespace bench
