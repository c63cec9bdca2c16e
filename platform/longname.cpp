#include "platform/longname.h"

#include <cstring>
#include <set>
#include <string>

#include "text/textops.h"

namespace {

std::set<std::string>& cut_names() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

bool store_name(char* field, size_t size, const char* name) {
  if (size == 0) return false;
  const size_t kept = cut_copy(field, size, name);
  if (name[kept] == 0) return true;
  cut_names().insert(std::string(field, kept));
  // The name as a definition line gives it, without the blanks around it, is cut too.
  std::string bare(field, kept);
  trim_line(bare.data(), static_cast<int>(kept), false);
  bare.resize(std::strlen(bare.c_str()));
  if (!bare.empty()) cut_names().insert(bare);
  return false;
}

bool is_cut_name(const char* name) {
  if (name == nullptr || cut_names().empty()) return false;
  return cut_names().count(name) > 0;
}
