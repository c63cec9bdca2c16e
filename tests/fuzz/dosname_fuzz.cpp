// DOS name resolution on any name: `\` and `/` separators, letter case, double-byte characters
// (0x5C second bytes), against a small tree of files and folders.
// Input: the name (up to its first NUL byte).
#include <sys/stat.h>

#include <string>

#include "platform/file_names.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

void make_tree() {
  mkdir("Sub", 0700);
  mkdir("Sub/Deeper", 0700);
  mkdir("\x95\x5C", 0700);  // a folder named by a double-byte character ending in 0x5C
  for (const char* name : {"Help.TXT", "Sub/Data.Def", "Sub/Deeper/x", "\x95\x5C/\x83\x5C.def"}) {
    FILE* file = std::fopen(name, "wb");
    if (file != nullptr) std::fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  static bool tree = false;
  if (!tree) {
    make_tree();
    tree = true;
  }
  std::string name(reinterpret_cast<const char*>(data), size);
  name.resize(std::strlen(name.c_str()));
  std::string path = resolve_dos_name(name.c_str());
  // The resolved path never grows by more than the separators it turned.
  if (path.size() > name.size() + 1) abort();
  dos_file_readable(name.c_str());
  return 0;
}
