// Input bytes, streamed from a file or read from memory, with one byte of look-ahead.
#pragma once
#include <cstdio>
#include <string_view>
#include <vector>

namespace render {

// One reader per stream; not shared between threads.
class ByteSource {
 public:
  explicit ByteSource(std::FILE* file);         // not owned; read in blocks
  explicit ByteSource(std::string_view bytes);  // not copied; must outlive the source

  // The next byte (0 to 255), or -1 at the end of the input or after a read error.
  int get() {
    if (pos_ == len_ && !refill()) return -1;
    return static_cast<unsigned char>(data_[pos_++]);
  }
  // The next byte without taking it; -1 as for get().
  int peek() {
    if (pos_ == len_ && !refill()) return -1;
    return static_cast<unsigned char>(data_[pos_]);
  }
  // Whether reading the file failed, and the errno it failed with.
  bool read_error() const { return error_; }
  int read_errno() const { return errno_; }

 private:
  bool refill();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  const char* data_ = nullptr;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool error_ = false;
  int errno_ = 0;
};

}  // namespace render
