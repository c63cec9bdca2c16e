// Which file a name means: DOS names read on Linux, and names cut to fit their field.
#include "platform/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cstring>
#include <set>
#include <string>

#include "platform/charset.h"
#include "text/sjis.h"
#include "text/textops.h"

// ---- names cut to fit ----

namespace {

// The texts that store_name had to cut, kept for the run.
std::set<std::string>& cut_names() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

bool store_name(char* field, size_t size, const char* name) {
  assert(field != nullptr && name != nullptr);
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

// ---- DOS names ----

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

char folded(unsigned char c) {
  return upper_ascii(static_cast<char>(c));
}

// Equal without regard to the case of single-byte letters; the second byte of a double-byte
// character is compared exactly.
bool same_dos_name(const char* a, const char* b) {
  while (*a && *b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (is_lead_byte(x)) {
      if (x != y) return false;
      ++a, ++b;
      if (*a != *b) return false;
      if (*a == 0) return true;
      ++a, ++b;
      continue;
    }
    if (folded(x) != folded(y)) return false;
    ++a, ++b;
  }
  return *a == 0 && *b == 0;
}

// The entry of `dir` whose name matches `component` without regard to case; empty when none.
std::string find_entry(const std::string& dir, const std::string& component) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return "";
  std::string found;
  while (struct dirent* entry = readdir(d)) {
    if (same_dos_name(entry->d_name, component.c_str())) {
      found = entry->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// The name with each lone `\` read as `/`; the second byte of a double-byte character (表 is
// 95 5C) stays as it is.
std::string with_slashes(const char* name) {
  std::string path = name;
  for (size_t i = 0; i < path.size(); ++i) {
    if (is_lead_byte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == '\\') {
      path[i] = '/';
    }
  }
  return path;
}

// The UTF-8 form of a Shift-JIS name; empty when it holds no byte above 127 or does not convert.
std::string sjis_name_as_utf8(const std::string& name) {
  if (!has_high_byte(name.data(), name.size())) return "";
  std::string converted;
  if (!convert_text("UTF-8", "CP932", name, converted)) return "";
  return converted;
}

// The path as given when it exists, else the case-insensitive match, else the path.
std::string resolve_path(const std::string& path) {
  if (path.empty() || exists(path)) return path;

  // Walk the components; the parent folders must match, the last one may be new.
  std::string resolved;
  size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    bool last = slash == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : slash - start);
    std::string candidate = resolved + component;
    if (!component.empty() && component != "." && component != ".." && !exists(candidate)) {
      std::string match = find_entry(resolved, component);
      if (!match.empty()) {
        candidate = resolved + match;
      } else if (!last) {
        return path;
      }
    }
    if (last) return candidate;
    resolved = candidate + "/";
    start = slash + 1;
  }
  return path;
}

}  // namespace

std::string resolve_dos_name(const char* name) {
  std::string path = with_slashes(name);
  std::string found = resolve_path(path);
  // Files saved on a UTF-8 system carry UTF-8 names; an ASCII name is the same in both.
  if (exists(found) || !has_high_byte(path.data(), path.size()) || !locale_is_utf8()) return found;
  std::string utf8 = sjis_name_as_utf8(path);
  if (utf8.empty()) return found;
  std::string other = resolve_path(utf8);
  return exists(other) ? other : found;
}

bool dos_file_exists(const char* name) {
  if (is_cut_name(name)) return false;
  struct stat st;
  return stat(resolve_dos_name(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool dos_file_readable(const char* name) {
  if (is_cut_name(name)) return false;
  std::string path = resolve_dos_name(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) return false;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void dos_remove(const char* name) {
  std::string path = resolve_dos_name(name);
  unlink(path.c_str());
}
