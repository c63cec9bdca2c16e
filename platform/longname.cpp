#include "platform/longname.h"

#include <cstring>
#include <set>
#include <string>

#include "platform/charset.h"
#include "text/sjis.h"

namespace {

std::set<std::string>& cut_names() {
  static std::set<std::string> names;
  return names;
}

std::string trimmed(const std::string& text) {
  size_t first = 0;
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  size_t end = text.size();
  // A trailing byte is blank only when it is no second byte of a double-byte character.
  size_t last_nonblank = first;
  for (size_t i = first; i < end;) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (is_lead_byte(b) && i + 1 < end) {
      i += 2;
      last_nonblank = i;
    } else {
      ++i;
      if (b > ' ') last_nonblank = i;
    }
  }
  return text.substr(first, last_nonblank - first);
}

}  // namespace

bool store_name(char* field, size_t size, const char* name) {
  if (size == 0) return false;
  size_t length = strlen(name);
  if (length < size) {
    memcpy(field, name, length + 1);
    return true;
  }
  size_t i = 0;
  while (i < size - 1) {
    size_t step = is_lead_byte(static_cast<unsigned char>(name[i])) ? 2 : 1;
    if (i + step > size - 1) break;
    i += step;
  }
  memcpy(field, name, i);
  field[i] = 0;
  std::string cut(field, i);
  cut_names().insert(cut);
  std::string bare = trimmed(cut);
  if (!bare.empty()) cut_names().insert(bare);
  return false;
}

bool is_cut_name(const char* name) {
  if (name == nullptr || cut_names().empty()) return false;
  return cut_names().count(name) > 0;
}
