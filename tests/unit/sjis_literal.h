// UTF-8 literals as the Shift-JIS (CP932) bytes the engine works with, for expected values.
#pragma once
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

inline std::string utf8_to_sjis(std::string_view utf8) {
  std::string in(utf8);
  std::string out(in.size() * 2 + 1, '\0');
  iconv_t cd = iconv_open("CP932", "UTF-8");
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  EXPECT_NE(r, static_cast<size_t>(-1)) << "not convertible: " << utf8;
  out.resize(out.size() - dst_left);
  return out;
}
