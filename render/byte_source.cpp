/*
 * Supplies get() and peek() with bytes: successive 64 KiB blocks of a file, or one fixed view of
 * memory that is never refilled.
 */
#include "render/byte_source.h"

#include <cerrno>

namespace render {

namespace {
constexpr size_t kBlockSize = 1 << 16;
}

ByteSource::ByteSource(std::FILE* file) : file_(file), buffer_(kBlockSize) {
  data_ = buffer_.data();
}

ByteSource::ByteSource(std::string_view bytes) : data_(bytes.data()), len_(bytes.size()) {}

bool ByteSource::refill() {
  if (file_ == nullptr || error_) return false;
  // Cleared so that a failure that sets no errno is reported as EIO, not as a stale code.
  errno = 0;
  size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (n == 0) {
    if (std::ferror(file_)) {
      error_ = true;
      errno_ = errno != 0 ? errno : EIO;
    }
    return false;
  }
  data_ = buffer_.data();
  pos_ = 0;
  len_ = n;
  return true;
}

}  // namespace render
