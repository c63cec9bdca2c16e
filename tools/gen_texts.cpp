// Turns the UTF-8 text catalogue into a header of Shift-JIS (CP932) byte strings, so that the
// programs hold the exact bytes whatever the compiler's execution character set.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

static bool to_cp932(const std::string& in, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return false;
  out.assign(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == (size_t)-1) return false;
  out.resize(out.size() - dst_left);
  return true;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen_texts CATALOGUE HEADER\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "gen_texts: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string header =
      "// Generated from shared/texts.txt by tools/gen_texts.cpp. Do not edit.\n"
      "#pragma once\n\nnamespace texts {\n";
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    size_t blank = line.find(' ');
    size_t open = line.find('"');
    size_t close = line.rfind('"');
    if (blank == std::string::npos || open == std::string::npos || close <= open) {
      std::cerr << argv[1] << ":" << number << ": expected NAME \"text\"\n";
      return 1;
    }
    std::string name = line.substr(0, blank);
    std::string text = line.substr(open + 1, close - open - 1);
    header += "inline constexpr char " + name + "[] = \"";
    // ASCII (escape sequences included) is copied as written; each run of other characters is
    // converted and written as octal escapes, since a second byte may be a backslash.
    for (size_t i = 0; i < text.size();) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        header += text[i++];
        continue;
      }
      size_t end = i;
      while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
      std::string sjis;
      if (!to_cp932(text.substr(i, end - i), sjis)) {
        std::cerr << argv[1] << ":" << number << ": text does not convert to CP932\n";
        return 1;
      }
      for (unsigned char c : sjis) {
        char oct[8];
        std::snprintf(oct, sizeof oct, "\\%03o", c);
        header += oct;
      }
      i = end;
    }
    header += "\";\n";
  }
  header += "}  // namespace texts\n";
  std::ofstream out(argv[2]);
  out << header;
  return out ? 0 : 1;
}
