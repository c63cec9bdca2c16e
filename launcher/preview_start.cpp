// The preview is a program of its own: the launcher that every job starts stays free of the
// HTTP library and what it loads.
#include "launcher/preview_start.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kPreviewName[] = "mok_preview";

std::string preview_beside() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string path(self);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1) + kPreviewName;
}

}  // namespace

int start_preview(int argc, char** argv) {
  std::string path = preview_beside();
  std::vector<char*> args = {path.data()};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  std::fflush(stdout);
  if (!path.empty()) execv(path.c_str(), args.data());
  std::fprintf(stderr, "mok: cannot start %s beside mok\n", kPreviewName);
  return 127;
}
