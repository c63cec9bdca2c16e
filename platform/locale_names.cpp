#include "platform/locale_names.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/charset.h"
#include "text/sjis.h"

namespace {

// Converts all of `in` with a fresh descriptor; false when any of it does not convert.
bool convert_whole(const char* to, const char* from, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(in.size() * 4 + 8, 0);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || src_left != 0) return false;
  out.resize(out.size() - dst_left);
  return true;
}

bool has_high_byte(const std::string& text) {
  return ::has_high_byte(text.data(), text.size());
}

// The codeset that the locale's name gives ("ja_JP.UTF-8@x" gives "UTF-8"), for a locale that
// is named but not installed.
std::string codeset_of_locale_name() {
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

}  // namespace

std::string read_locale_codeset() {
  // Only the character type is read: the other categories would load their files for nothing.
  const char* current = setlocale(LC_CTYPE, nullptr);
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
  static const std::string codeset = read_locale_codeset();
  return codeset;
}

bool locale_is_utf8() {
  std::string name;
  for (char c : locale_codeset()) {
    if (c == '-' || c == '_') continue;
    name += upper_ascii(c);
  }
  return name == "UTF8";
}

std::string word_from_locale(const char* word) {
  std::string text = word;
  if (!has_high_byte(text)) return text;  // ASCII: the locale need not even be read
  const std::string& codeset = locale_codeset();
  if (codeset_is_raw(codeset.c_str())) return text;
  std::string converted;
  if (!convert_whole("CP932", codeset.c_str(), text, converted)) return text;
  return converted;
}

std::string sjis_name_as_utf8(const std::string& name) {
  if (!has_high_byte(name)) return "";
  std::string converted;
  if (!convert_whole("UTF-8", "CP932", name, converted)) return "";
  return converted;
}
