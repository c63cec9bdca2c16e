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

#include "platform/signal_forward.h"
#include "platform/std_descriptors.h"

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

int run_program(const char* path, char* const argv[], bool keep_closed_std) {
  SignalForwarding forwarding;
  sigset_t stops, old_mask;
  sigemptyset(&stops);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
  // Blocked until the child is known, so that no signal falls between the check and the start.
  sigprocmask(SIG_BLOCK, &stops, &old_mask);
  if (int sig = stop_signal_received(); sig != 0) {
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    return sig;  // as if the program had been ended by it: the run is to end
  }

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  struct sigaction old_int, old_quit;
  memset(&old_int, 0, sizeof old_int);
  memset(&old_quit, 0, sizeof old_quit);
  old_int.sa_handler = forwarding.int_was_ignored() ? SIG_IGN : SIG_DFL;
  old_quit.sa_handler = forwarding.quit_was_ignored() ? SIG_IGN : SIG_DFL;
  default_signals(&attr, &old_int, &old_quit);
  posix_spawnattr_setsigmask(&attr, &old_mask);
  short flags = 0;
  posix_spawnattr_getflags(&attr, &flags);
  posix_spawnattr_setflags(&attr, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that reopens its closed descriptors itself is given them closed, as they were.
  for (int fd = 0; keep_closed_std && fd < 3; ++fd) {
    if (std_descriptor_was_closed(fd)) posix_spawn_file_actions_addclose(&actions, fd);
  }
  pid_t pid = -1;
  int error = posix_spawn(&pid, path, &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error == 0) forwarding.set_child(pid);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return error == 0 ? wait_status(pid) : -1;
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
