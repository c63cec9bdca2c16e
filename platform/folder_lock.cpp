#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool same_folder(int fd, const struct stat& folder) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == folder.st_dev &&
         st.st_ino == folder.st_ino;
}

// A descriptor handed down from the run that holds this folder: it refers to the very open
// folder that holds the lock, so taking the lock through it succeeds, where a fresh open of the
// folder would find it taken.
bool inherited_lock(const char* list, const struct stat& folder) {
  for (const char* p = list; p != nullptr && *p != 0;) {
    char* end = nullptr;
    long fd = std::strtol(p, &end, 10);
    if (end == p) break;
    if (fd > 2 && fd < 1 << 20 && same_folder(static_cast<int>(fd), folder) &&
        flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0)
      return true;
    p = *end == ',' ? end + 1 : end;
    if (*end != ',') break;
  }
  return false;
}

}  // namespace

FolderLock lock_current_folder() {
  struct stat folder;
  if (stat(".", &folder) != 0) return FolderLock::kUnlocked;
  const char* list = std::getenv(kFolderLockVariable);
  if (inherited_lock(list, folder)) return FolderLock::kInherited;

  // Not close-on-exec: the programs of this run carry the lock with them.
  int fd = ::open(".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FolderLock::kUnlocked;
  if (fd <= 2 || !same_folder(fd, folder)) {
    ::close(fd);
    return FolderLock::kUnlocked;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? FolderLock::kBusy : FolderLock::kUnlocked;
  }
  std::string value = std::to_string(fd);
  if (list != nullptr && *list != 0) value = std::string(list) + "," + value;
  setenv(kFolderLockVariable, value.c_str(), 1);
  return FolderLock::kHeld;
}

int folder_lock_holder(std::string& program) {
  program.clear();
  struct stat folder;
  if (stat(".", &folder) != 0) return 0;
  std::FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return 0;
  char line[256];
  int holder = 0;
  while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:02:131090 0 EOF"; a waiter's line has "->" after the
    // number and holds nothing.
    char kind[16], mode[16], access[16];
    int pid = 0;
    unsigned major_dev = 0, minor_dev = 0;
    unsigned long long inode = 0;
    const char* colon = std::strchr(line, ':');
    if (colon == nullptr || std::strstr(line, "->") != nullptr) continue;
    if (std::sscanf(colon + 1, " %15s %15s %15s %d %x:%x:%llu", kind, mode, access, &pid,
                    &major_dev, &minor_dev, &inode) != 7)
      continue;
    if (std::strcmp(kind, "FLOCK") != 0 || inode != folder.st_ino ||
        major_dev != major(folder.st_dev) || minor_dev != minor(folder.st_dev))
      continue;
    holder = pid;
  }
  std::fclose(locks);
  if (holder <= 0) return 0;
  std::FILE* comm = std::fopen(("/proc/" + std::to_string(holder) + "/comm").c_str(), "re");
  if (comm != nullptr) {
    char name[64] = "";
    if (std::fgets(name, sizeof name, comm) != nullptr) {
      program = name;
      while (!program.empty() && program.back() == '\n') program.pop_back();
    }
    std::fclose(comm);
  }
  return holder;
}
