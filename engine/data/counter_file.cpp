// The saved counter: opened without following links, locked with flock, replaced by rename.
#include "engine/data/counter_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Bytes of a counter file that are read; a longer file is no counter.
constexpr size_t kContentLimit = 64;
// Times the open is tried again when another run replaced the file between open and lock.
constexpr int kOpenAttempts = 8;

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One decimal number of 64 bits with blanks around it; false for anything else.
bool parse_number(const char* text, size_t n, int64_t& value) {
  size_t i = 0;
  while (i < n && blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t first_digit = i;
  uint64_t v = 0;
  const uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    const auto digit = static_cast<uint64_t>(text[i] - '0');
    if (v > (limit - digit) / 10) return false;
    v = v * 10 + digit;
    ++i;
  }
  if (i == first_digit) return false;
  while (i < n && blank(text[i])) ++i;
  if (i != n) return false;
  value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Syncs the folder that holds the name, so that the rename itself is kept.
void sync_folder(const char* name) {
  const char* slash = std::strrchr(name, '/');
  char folder[kNameSize + 8];
  if (slash == nullptr) {
    std::strcpy(folder, ".");
  } else if (slash == name) {
    std::strcpy(folder, "/");
  } else {
    const auto n = static_cast<size_t>(slash - name);
    std::memcpy(folder, name, n);
    folder[n] = 0;
  }
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Opens the file by name, making it when missing; -1 with status set when that fails.
int open_or_make(const char* name, CounterStatus& status) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno == ELOOP) {
      status = CounterStatus::kRefused;
      return -1;
    }
    if (errno != ENOENT) break;
    fd = ::open(name, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;  // made by another run meanwhile: open that one
  }
  status = CounterStatus::kFailed;
  return -1;
}

}  // namespace

CounterStatus open_counter_file(const char* name, CounterFile& file, int64_t& next) {
  close_counter_file(file);
  const size_t name_length = std::strlen(name);
  if (name_length == 0 || name_length > static_cast<size_t>(kNameLimit))
    return CounterStatus::kFailed;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    CounterStatus status = CounterStatus::kFailed;
    const int fd = open_or_make(name, status);
    if (fd < 0) return status;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
      ::close(fd);
      return CounterStatus::kRefused;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return errno == EWOULDBLOCK ? CounterStatus::kBusy : CounterStatus::kFailed;
    }
    // Another run may have renamed its new file onto the name after the open: the lock then
    // holds a file that no longer bears the name.
    struct stat now;
    if (lstat(name, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
      ::close(fd);
      continue;
    }
    char content[kContentLimit + 1];
    size_t used = 0;
    for (;;) {
      ssize_t r = ::read(fd, content + used, sizeof content - used);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        ::close(fd);
        return CounterStatus::kFailed;
      }
      if (r == 0 || (used += static_cast<size_t>(r)) == sizeof content) break;
    }
    bool only_blanks = true;
    for (size_t i = 0; i < used; ++i) only_blanks = only_blanks && blank(content[i]);
    if (used > kContentLimit) {
      status = CounterStatus::kBadContent;
    } else if (only_blanks) {
      status = CounterStatus::kNoNumber;
    } else {
      status =
          parse_number(content, used, next) ? CounterStatus::kRead : CounterStatus::kBadContent;
    }
    if (status == CounterStatus::kBadContent) {
      ::close(fd);
      return status;
    }
    file.fd = fd;
    std::memcpy(file.name, name, name_length + 1);
    return status;
  }
  return CounterStatus::kBusy;
}

CounterStatus write_counter_file(CounterFile& file, int64_t next) {
  if (file.fd < 0) return CounterStatus::kFailed;
  char temporary[sizeof file.name + 8];
  std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", file.name);
  const int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) return CounterStatus::kFailed;
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%lld\n", static_cast<long long>(next));
  // The new file is locked before it bears the name, so the lock never lapses.
  const bool written = fchmod(fd, 0600) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       write_all(fd, text, static_cast<size_t>(n)) && fsync(fd) == 0 &&
                       rename(temporary, file.name) == 0;
  if (!written) {
    unlink(temporary);
    ::close(fd);
    return CounterStatus::kFailed;
  }
  sync_folder(file.name);
  ::close(file.fd);
  file.fd = fd;
  return CounterStatus::kRead;
}

void close_counter_file(CounterFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}
