#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

bool is_executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Signals that the child gets at their default: SIGPIPE always (the engine ignores it for its
// printer pipe), the others unless they were ignored before the parent changed them.
void default_signals(posix_spawnattr_t* attr, const struct sigaction* old_int,
                     const struct sigaction* old_quit) {
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  if (old_int == nullptr || old_int->sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit == nullptr || old_quit->sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(attr, &defaults);
  posix_spawnattr_setflags(attr, POSIX_SPAWN_SETSIGDEF);
}

int wait_status(int pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return status;
    if (errno != EINTR) return -1;
  }
}

}  // namespace

std::string find_on_path(const char* name) {
  if (name == nullptr || *name == 0) return "";
  if (strchr(name, '/') != nullptr) return is_executable(name) ? name : "";
  const char* path = getenv("PATH");
  if (path == nullptr) path = "/usr/local/bin:/usr/bin:/bin";
  for (const char* p = path;;) {
    const char* end = strchr(p, ':');
    std::string dir = end ? std::string(p, end) : std::string(p);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (is_executable(candidate)) return candidate;
    if (end == nullptr) break;
    p = end + 1;
  }
  return "";
}

int run_program(const char* path, char* const argv[]) {
  struct sigaction ignore, old_int, old_quit;
  memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  default_signals(&attr, &old_int, &old_quit);
  pid_t pid = -1;
  int error = posix_spawn(&pid, path, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  int status = error == 0 ? wait_status(pid) : -1;

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

int start_shell_with_input(const char* command, int* input_fd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  default_signals(&attr, nullptr, nullptr);
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command),
                  nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    return -1;
  }
  *input_fd = ends[1];
  return pid;
}

int wait_for_child(int pid) {
  return pid > 0 ? wait_status(pid) : -1;
}
