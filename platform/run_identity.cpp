/*
 * Makes and checks the short text that tells one launcher run from another. The process id and
 * eight random bytes form it, write_run_file stores it, and run_file_names compares it with what
 * read_run_file finds. Both directions go through the private_file functions.
 */
#include "platform/run_identity.h"

#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/private_file.h"

namespace {

constexpr size_t kLongestIdentity = 64;

}  // namespace

std::string new_run_identity() {
  unsigned char random[8] = {};
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // No random source: the time and the process still tell runs apart.
    unsigned long long mix = static_cast<unsigned long long>(time(nullptr)) * 2654435761u;
    std::memcpy(random, &mix, sizeof random);
  }
  char text[kLongestIdentity];
  int n = std::snprintf(text, sizeof text, "%d-", static_cast<int>(getpid()));
  for (unsigned char r : random) n += std::snprintf(text + n, sizeof text - n, "%02x", r);
  return text;
}

int run_identity_pid(const std::string& identity) {
  long pid = 0;
  size_t i = 0;
  // Ten digits at most are taken, so the sum stays bounded; after an eleventh the character at i
  // is no dash and the result is 0. "123-ab" stops at i = 3 and gives 123.
  while (i < identity.size() && i < 10 && identity[i] >= '0' && identity[i] <= '9') {
    pid = pid * 10 + (identity[i] - '0');
    ++i;
  }
  if (i == 0 || i >= identity.size() || identity[i] != '-' || pid <= 0 || pid > 0x3fffffff)
    return 0;
  return static_cast<int>(pid);
}

std::string read_run_file(const char* name) {
  int fd = open_private_file(name);
  if (fd < 0) return "";
  char text[kLongestIdentity + 2];
  ssize_t n;
  do {
    n = ::read(fd, text, sizeof text - 1);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n <= 0) return "";
  std::string line(text, static_cast<size_t>(n));
  size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return line;
}

bool run_file_names(const char* name, const char* identity) {
  return identity != nullptr && *identity != 0 && read_run_file(name) == identity;
}

bool write_run_file(const char* name, const char* identity) {
  int fd = create_private_file(name);
  if (fd < 0) return false;
  const size_t length = std::strlen(identity);
  ssize_t w;
  do {
    w = ::write(fd, identity, length);
  } while (w < 0 && errno == EINTR);
  bool ok = w == static_cast<ssize_t>(length);
  if (::close(fd) != 0 && errno != EINTR) ok = false;
  // A short write counts as a failure too, so a partly written identity is removed, not kept.
  if (!ok) remove_private_file(name);
  return ok;
}

bool process_alive(int pid) {
  // Signal 0 delivers nothing and only asks; EPERM means that the process exists but belongs to
  // another user.
  return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}
