#include "platform/port_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_not_of('/');
  slash = slash == std::string::npos ? std::string::npos : path.rfind('/', slash);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool is_foreign_link_in_shared_folder(const char* path) {
  struct stat link;
  if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid == geteuid()) return false;
  struct stat folder;
  if (stat(folder_of(path).c_str(), &folder) != 0) return true;  // cannot tell: not followed
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

int open_port_file(const char* path) {
  constexpr int kWrite = O_WRONLY | O_CREAT | O_CLOEXEC;
  int fd = ::open(path, kWrite | O_TRUNC | O_NOFOLLOW, 0666);
  if (fd >= 0 || errno != ELOOP) return fd;
  // A symbolic link: followed only when it is no stranger's in a shared folder. The file is
  // emptied only after the open, once the link is seen unchanged, so a link swapped in between
  // truncates nothing.
  struct stat before;
  if (lstat(path, &before) != 0 || is_foreign_link_in_shared_folder(path)) return -1;
  fd = ::open(path, kWrite, 0666);
  if (fd < 0) return -1;
  struct stat after;
  if (lstat(path, &after) != 0 || after.st_ino != before.st_ino || after.st_dev != before.st_dev ||
      after.st_uid != before.st_uid) {
    ::close(fd);
    return -1;
  }
  struct stat target;
  if (fstat(fd, &target) == 0 && S_ISREG(target.st_mode) && ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
