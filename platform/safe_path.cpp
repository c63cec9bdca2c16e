/*
 * Finds the folder and last name that a path leads to, one name at a time, and then opens, creates
 * or renames the file relative to that open folder. open_write_target does the walk, following
 * links itself and judging the owner of each entry in a folder that group or others may write. The
 * WriteTarget it fills owns the folder descriptor until close_write_target. From there a caller
 * either opens the file in place, or makes a temporary file beside it and later renames or removes
 * that.
 */
#include "platform/safe_path.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

namespace {

constexpr int kMostLinks = 40;            // as the kernel: a path follows at most 40 links
constexpr size_t kLongestTempBase = 200;  // a longer leaf gives its temporary file a short name
constexpr int kTempTries = 100;

bool is_shared(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The names of a path, "." and empty ones left out.
void push_names(std::deque<std::string>& names, const std::string& path) {
  std::deque<std::string> more;
  size_t i = 0;
  while (i < path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    std::string name = path.substr(i, slash - i);
    if (!name.empty() && name != ".") more.push_back(name);
    i = slash + 1;
  }
  // The names go in front of those still waiting, because a link's target must be walked before
  // the rest of the path. With "x" waiting, a link to "../b" leaves "..", "b", "x"; ".." is kept
  // and looked up as a folder like the others.
  names.insert(names.begin(), more.begin(), more.end());
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

int open_root(bool absolute) {
  return ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

WriteRefusal fail(int fd, int error, const char* path, std::string& refused) {
  if (fd >= 0) ::close(fd);
  refused = path;
  // Set after the close, which may change errno itself.
  errno = error;
  return WriteRefusal::kSystem;
}

std::string read_link(int folder, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t n = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (n < 0) return "";
    // readlinkat cuts a long target without an error, so a result that fills the buffer may be
    // incomplete and is read again with twice the room.
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

// Ownership counts only in a shared folder: there the entry must belong to the effective user or
// to the folder's owner. In a folder that only its owner can write, an entry of any owner passes.
bool trusted_entry(uid_t entry_owner, bool folder_shared, uid_t folder_owner) {
  return !folder_shared || entry_owner == geteuid() || entry_owner == folder_owner;
}

WriteRefusal open_write_target(const char* path, WriteTarget& target, std::string& refused) {
  close_write_target(target);
  target = WriteTarget{};
  refused.clear();
  if (path == nullptr || *path == 0) return fail(-1, ENOENT, "", refused);
  std::deque<std::string> names;
  push_names(names, path);
  int fd = open_root(path[0] == '/');
  if (fd < 0) return fail(-1, errno, path, refused);
  std::string walked = path[0] == '/' ? "/" : "";  // the path as far as walked, for messages
  int links = 0;
  for (;;) {
    // A path such as "/" or "./" has no last name to write to.
    if (names.empty()) return fail(fd, EISDIR, path, refused);
    const std::string name = names.front();
    names.pop_front();
    struct stat folder;
    if (fstat(fd, &folder) != 0) return fail(fd, errno, path, refused);
    const bool shared = is_shared(folder);
    const std::string here = joined(walked, name);
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // Only the last name may be missing, since the file can still be created; a missing folder
      // on the way is an error.
      if (errno != ENOENT || !names.empty()) return fail(fd, errno, path, refused);
      target.folder_fd = fd;
      target.leaf = name;
      target.shared = shared;
      target.folder_owner = folder.st_uid;
      return WriteRefusal::kNone;
    }
    // Judged before the link test, so a link planted by another user is refused without being
    // read.
    if (!trusted_entry(st.st_uid, shared, folder.st_uid)) {
      ::close(fd);
      refused = here;
      return WriteRefusal::kForeign;
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMostLinks) return fail(fd, ELOOP, path, refused);
      std::string to = read_link(fd, name);
      if (to.empty()) return fail(fd, ENOENT, path, refused);
      push_names(names, to);
      // A relative target goes on from the folder that holds the link, which is still open as fd;
      // an absolute one starts over at the root.
      if (to[0] == '/') {
        ::close(fd);
        fd = open_root(true);
        if (fd < 0) return fail(-1, errno, path, refused);
        walked.assign(1, '/');
      }
      continue;
    }
    if (names.empty()) {
      target.folder_fd = fd;
      target.leaf = name;
      target.shared = shared;
      target.folder_owner = folder.st_uid;
      target.existing = st.st_mode;
      return WriteRefusal::kNone;
    }
    // A folder on the way: the one opened must be the one judged (no link swapped in).
    int next = openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return fail(fd, errno, path, refused);
    struct stat now;
    if (fstat(next, &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
      ::close(next);
      ::close(fd);
      refused = here;
      return WriteRefusal::kForeign;
    }
    ::close(fd);
    fd = next;
    walked = here;
  }
}

void close_write_target(WriteTarget& target) {
  if (target.folder_fd >= 0) ::close(target.folder_fd);
  target.folder_fd = -1;
}

int open_target_in_place(const WriteTarget& target, bool truncate, bool append) {
  if (target.folder_fd < 0) {
    errno = EBADF;
    return -1;
  }
  const int flags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0);
  const char* leaf = target.leaf.c_str();
  int fd = -1;
  if (target.existing == 0) {
    fd = openat(target.folder_fd, leaf, flags | O_CREAT | O_EXCL, 0666);
    // EEXIST means that something took the name after the walk; it is opened below without O_CREAT
    // and judged by its owner like a file that was there before.
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) {
    // A FIFO without a reader does not hang the open; one of this user's is then waited on as
    // before, and judged again once open.
    fd = openat(target.folder_fd, leaf, flags | O_NONBLOCK);
    if (fd < 0 && errno == ENXIO) fd = openat(target.folder_fd, leaf, flags);
    if (fd < 0) return -1;
  }
  struct stat st;
  // The open descriptor is judged, not the name, so a swap since the walk cannot go unnoticed, and
  // this comes before the truncation so that a refused file keeps its bytes.
  if (fstat(fd, &st) != 0 || !trusted_entry(st.st_uid, target.shared, target.folder_owner)) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  int now = fcntl(fd, F_GETFL);
  if (now >= 0 && (now & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
  // Only a file that holds bytes is cut: on ext4 a truncation to zero makes the close of the
  // file wait for all that is written to it to be flushed, which a new, empty file need not.
  if (truncate && S_ISREG(st.st_mode) && st.st_size > 0 && ftruncate(fd, 0) != 0) {
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int create_temp_beside(const WriteTarget& target, std::string& temp) {
  if (target.folder_fd < 0) {
    errno = EBADF;
    return -1;
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string base = ".";
  // The dots and six letters add 8 characters, so the name has at most 208 bytes, within the usual
  // limit of 255 for one name.
  base += target.leaf.size() > kLongestTempBase ? std::string("mok") : target.leaf;
  base += '.';
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      for (unsigned char& r : random) r = static_cast<unsigned char>(attempt * 37 + getpid());
    }
    std::string name = base;
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    int fd = openat(target.folder_fd, name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp = name;
      return fd;
    }
    // Only a name already in use is worth another try; other errors would come back each time.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool rename_temp_onto(const WriteTarget& target, const std::string& temp) {
  struct stat st;
  // The name is judged again because it may have changed while the temporary file was being
  // written. A link found here is not followed: the rename replaces the link itself.
  if (fstatat(target.folder_fd, target.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!trusted_entry(st.st_uid, target.shared, target.folder_owner)) {
      errno = EPERM;
      return false;
    }
  }
  return renameat(target.folder_fd, temp.c_str(), target.folder_fd, target.leaf.c_str()) == 0;
}

void remove_temp(const WriteTarget& target, const std::string& temp) {
  if (target.folder_fd >= 0 && !temp.empty()) unlinkat(target.folder_fd, temp.c_str(), 0);
}
