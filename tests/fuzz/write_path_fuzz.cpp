// The walk to a file to be written (safe_path.h) on any path, against a small tree with folders,
// links to files and folders, a dangling link and a loop of links; then the run identity of the
// hand-off files and the 64-bit positions, on the same bytes.
// Input: the path (up to its first NUL byte), then the text of a run file.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/run_identity.h"
#include "platform/safe_path.h"
#include "tests/fuzz/fuzz_setup.h"
#include "text/decimal.h"

namespace {

void make_tree() {
  mkdir("dir", 0700);
  mkdir("dir/sub", 0700);
  mkdir("shared", 01777);  // a folder that others may write
  for (const char* name : {"file", "dir/file", "shared/file"}) {
    FILE* file = std::fopen(name, "wb");
    if (file != nullptr) std::fclose(file);
  }
  symlink("dir", "to_dir");
  symlink("../file", "dir/up_file");
  symlink("missing", "dangling");
  symlink("loop_b", "loop_a");
  symlink("loop_a", "loop_b");
  symlink("../dir", "shared/to_dir");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  static bool tree = false;
  if (!tree) {
    make_tree();
    tree = true;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = input.substr(0, input.find('\0'));
  WriteTarget target;
  std::string refused;
  WriteRefusal refusal = open_write_target(path.c_str(), target, refused);
  if (refusal == WriteRefusal::kNone) {
    if (target.folder_fd < 0 || target.leaf.empty() || target.leaf.find('/') != std::string::npos)
      abort();
    // Files are made only inside the working folder: a relative path that never goes up.
    if (path[0] != '/' && path.find("..") == std::string::npos && !S_ISDIR(target.existing)) {
      std::string temp;
      int fd = create_temp_beside(target, temp);
      if (fd >= 0) {
        close(fd);
        remove_temp(target, temp);
      }
    }
    close_write_target(target);
  } else if (target.folder_fd >= 0) {
    abort();  // a refusal holds nothing open
  }

  // The run file: what is read back is the first line of what was written, and a process id is
  // only ever read from digits before a dash.
  const std::string text = input.size() > path.size() ? input.substr(path.size() + 1) : "";
  const std::string first = text.substr(0, text.find_first_of("\r\n"));
  if (first.find('\0') == std::string::npos && write_run_file("mok_run.$$$", first.c_str())) {
    const std::string back = read_run_file("mok_run.$$$");
    if (first.size() <= 64 && back != first) abort();
    unlink("mok_run.$$$");
  }
  int pid = run_identity_pid(first);
  if (pid < 0 || (pid > 0 && first.find('-') == std::string::npos)) abort();

  // A position written as decimal reads back whole.
  int64_t position = 0;
  std::memcpy(&position, data, size < sizeof position ? size : sizeof position);
  if (decimal64(std::to_string(position).c_str()) != position) abort();
  decimal64(first.c_str());
  return 0;
}
