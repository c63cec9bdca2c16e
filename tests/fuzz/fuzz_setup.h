// Shared set-up of the fuzz targets: a private working folder, no console, no keyboard, a printer
// that discards, and files written nowhere else.
#pragma once
#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/driver/startup.h"
#include "platform/textstream.h"

// Ports and files named by the input are written only in the working folder: a name with a
// directory in it goes to NUL (every fuzz target is linked with --wrap for this).
extern "C" bool __real__ZN10TextWriter4openEPKc(TextWriter* self, const char* name);
extern "C" bool __wrap__ZN10TextWriter4openEPKc(TextWriter* self, const char* name) {
  if (std::strpbrk(name, "/\\") != nullptr) name = "NUL";
  return __real__ZN10TextWriter4openEPKc(self, name);
}

namespace fuzz {

inline std::string& work_folder() {
  static std::string folder;
  return folder;
}

inline int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  return remove(path);
}

// Removes the working folder and what the engine left in it when the process ends normally.
inline void remove_work_folder() {
  if (!work_folder().empty()) nftw(work_folder().c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// Runs once: the engine may create files named by the input, so it works in a folder of its own
// (under $TMPDIR, else /tmp), removed at exit.
inline void setup_process() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* tmp = getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/mok_fuzz_XXXXXX";
  if (mkdtemp(folder.data()) != nullptr) {
    work_folder() = folder;
    std::atexit(remove_work_folder);
    if (chdir(folder.c_str()) != 0) std::perror("chdir");
  }
  setenv("MOK_PRINTER", "/dev/null", 1);
  setenv("LC_ALL", "C", 0);  // a target may ask for another locale first
  int null_in = open("/dev/null", O_RDONLY);
  if (null_in >= 0) dup2(null_in, 0);
  int null_out = open("/dev/null", O_WRONLY);
  if (null_out >= 0) dup2(null_out, 1);
}

// Reads a little-endian 16-bit value from the input, 0 past its end.
inline int16_t take16(const uint8_t* data, size_t size, size_t at) {
  uint16_t low = at < size ? data[at] : 0;
  uint16_t high = at + 1 < size ? data[at + 1] : 0;
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// Aborts (a finding) unless each of `count` entries of `size` bytes holds its terminator: a text
// that ran over its entry into the next one shows here, where the sanitizer cannot see it.
inline void check_terminated(const char* table, int count, size_t size) {
  if (table == nullptr) return;
  for (int i = 0; i < count; ++i) {
    if (memchr(table + i * size, 0, size) == nullptr) abort();
  }
}

}  // namespace fuzz
