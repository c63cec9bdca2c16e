#include "platform/dosname.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/charset.h"
#include "platform/locale_names.h"
#include "platform/longname.h"
#include "text/sjis.h"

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

}  // namespace

namespace {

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
