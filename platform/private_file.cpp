/*
 * Opens, creates and deletes files by name once backslashes are turned into slashes. Reading
 * checks the opened descriptor rather than the name, so the file examined is the one later read.
 */
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

std::string with_slashes(const char* name) {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool is_own_private(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

int open_private_file(const char* name) {
  // O_NONBLOCK: a planted FIFO must not hang the open; the checks below then refuse it.
  int fd = ::open(with_slashes(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !is_own_private(st)) {
    ::close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  // The flag served only the open; the caller's reads are to block.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

int create_private_file(const char* name) {
  std::string path = with_slashes(name);
  // The result can be ignored: if the old file stays, O_EXCL makes the open fail.
  unlink(path.c_str());
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void remove_private_file(const char* name) {
  unlink(with_slashes(name).c_str());
}
