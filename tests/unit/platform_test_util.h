// Helpers of the platform tests: a scratch folder, file contents, standard output caught.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform_test {

// Gives the platform tests a scratch folder, whole-file reads and writes, and temporary
// replacements for standard input and output. The folder and the redirections last as long as
// their objects: destructors remove the folder and put the saved descriptors back, so overlapping
// swaps of one descriptor must end in reverse order.
class TempDir {
 public:
  TempDir() {
    // mkdtemp() replaces the six X's in place, so it needs a writable string, which then holds the
    // real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "mok_platform_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which matters in a destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points file descriptor 1 at a file until text() is called.
class StdoutCatcher {
 public:
  explicit StdoutCatcher(const std::string& file) : file_(file) {
    saved_ = dup(1);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
  }
  ~StdoutCatcher() { restore(); }
  void restore() {
    // Makes a second call harmless: text() restores early and the destructor calls this again.
    if (saved_ < 0) return;
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
  }
  std::string text() {
    // Bytes still in a program's own buffer are not in the file yet, so callers flush the console
    // before text().
    restore();
    return read_file(file_);
  }

 private:
  std::string file_;
  int saved_ = -1;
};

// Points file descriptor 0 at another descriptor for the life of the object.
class StdinSwap {
 public:
  explicit StdinSwap(int fd) {
    saved_ = dup(0);
    // The caller keeps its own descriptor and may close it once this is done.
    dup2(fd, 0);
  }
  ~StdinSwap() {
    dup2(saved_, 0);
    close(saved_);
  }
  StdinSwap(const StdinSwap&) = delete;
  StdinSwap& operator=(const StdinSwap&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace platform_test
