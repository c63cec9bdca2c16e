#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/signal_forward.h"
#include "platform/std_descriptors.h"

extern char** environ;

namespace {

bool is_executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Signals this process may catch; in the child each caught one goes back to its default before
// the signal mask opens, so that no handler of the parent runs in the child before exec.
const int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                              SIGFPE, SIGILL,  SIGABRT, SIGTRAP, SIGXCPU, SIGXFSZ};

// Signals that the child gets at their default: SIGPIPE always (the engine ignores it for its
// printer pipe), SIGINT and SIGQUIT unless they were ignored before the parent changed them.
void default_signals(sigset_t* defaults, bool int_ignored, bool quit_ignored) {
  sigemptyset(defaults);
  sigaddset(defaults, SIGPIPE);
  if (!int_ignored) sigaddset(defaults, SIGINT);
  if (!quit_ignored) sigaddset(defaults, SIGQUIT);
}

// What the child does between its start and exec.
struct ChildSetup {
  sigset_t defaults;       // put back at SIG_DFL
  const sigset_t* mask;    // the program's signal mask
  int input_fd = -1;       // made the program's standard input when not -1
  bool close_std[3] = {};  // standard descriptors the program is given closed
  pid_t parent = 0;        // not 0: the child dies with this parent
};

// Runs the program at `path` in a child made with vfork, setting up only the few signals this
// process handles (posix_spawn puts back every one of the 64, two system calls each). Returns the
// child's id, or -1 with *error set when the child could not be made or the program not run.
pid_t spawn(const char* path, char* const argv[], const ChildSetup& setup, int* error) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  volatile int exec_error = 0;  // written by the child, which shares this memory until exec
  pid_t pid = vfork();
  if (pid == 0) {
    if (setup.parent != 0) {
      // Set before anything else; a parent that died before it was set is seen at once.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != setup.parent) _exit(127);
    }
    struct sigaction plain;
    memset(&plain, 0, sizeof plain);
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sigismember(&setup.defaults, sig) == 1) sigaction(sig, &plain, nullptr);
    }
    for (int sig : kCaughtSignals) {
      if (sigismember(&setup.defaults, sig) == 1) continue;
      struct sigaction now;
      if (sigaction(sig, nullptr, &now) != 0) continue;
      if (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) sigaction(sig, &plain, nullptr);
    }
    for (int fd = 0; fd < 3; ++fd) {
      if (setup.close_std[fd]) ::close(fd);
    }
    if (setup.input_fd == 0) {
      fcntl(0, F_SETFD, 0);  // the pipe end is already standard input: only keep it over exec
    } else if (setup.input_fd > 0 && dup2(setup.input_fd, 0) < 0) {
      exec_error = errno;
      _exit(127);
    }
    sigprocmask(SIG_SETMASK, setup.mask != nullptr ? setup.mask : &old, nullptr);
    execve(path, argv, environ);
    exec_error = errno;
    _exit(127);
  }
  int made = pid < 0 ? errno : 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0) {
    *error = made;
    return -1;
  }
  if (exec_error != 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    *error = exec_error;
    return -1;
  }
  *error = 0;
  return pid;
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

int run_program(const char* path, char* const argv[], bool keep_closed_std, bool die_with_parent) {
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

  ChildSetup setup;
  default_signals(&setup.defaults, forwarding.int_was_ignored(), forwarding.quit_was_ignored());
  setup.mask = &old_mask;
  // A program that reopens its closed descriptors itself is given them closed, as they were.
  for (int fd = 0; keep_closed_std && fd < 3; ++fd)
    setup.close_std[fd] = std_descriptor_was_closed(fd);
  if (die_with_parent) setup.parent = getpid();
  int error = 0;
  pid_t pid = spawn(path, argv, setup, &error);
  if (error == 0) forwarding.set_child(pid);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return error == 0 ? wait_status(pid) : -1;
}

int start_shell_with_input(const char* command, int* input_fd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  ChildSetup setup;
  default_signals(&setup.defaults, false, false);
  setup.mask = nullptr;
  setup.input_fd = ends[0];
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command),
                  nullptr};
  int error = 0;
  pid_t pid = spawn("/bin/sh", argv, setup, &error);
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

void adopt_orphans() {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

namespace {

// The parent of every process that /proc shows.
std::map<int, int> parents() {
  std::map<int, int> parent_of;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return parent_of;
  while (struct dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != 0) continue;
    std::string stat_path = std::string("/proc/") + entry->d_name + "/stat";
    int fd = ::open(stat_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char text[512];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) continue;
    text[n] = 0;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses; the last ')' ends it.
    const char* close_paren = strrchr(text, ')');
    int ppid = 0;
    char state = 0;
    if (close_paren == nullptr || sscanf(close_paren + 1, " %c %d", &state, &ppid) != 2) continue;
    // A process that is already gone (a zombie) needs no signal: its parent reaps it.
    parent_of[static_cast<int>(pid)] = state == 'Z' ? -ppid : ppid;
  }
  closedir(proc);
  return parent_of;
}

std::vector<int> descendants_of(int root) {
  std::map<int, int> parent_of = parents();
  std::vector<int> found;
  for (const auto& [pid, ppid] : parent_of) {
    if (ppid < 0) continue;
    // Walk up from each process; the depth is bounded by the number of processes.
    int up = ppid;
    for (size_t steps = 0; up > 1 && steps < parent_of.size(); ++steps) {
      if (up == root) {
        found.push_back(pid);
        break;
      }
      auto it = parent_of.find(up);
      if (it == parent_of.end()) break;
      up = it->second < 0 ? -it->second : it->second;
    }
  }
  return found;
}

}  // namespace

void end_descendants(int sig, int patience_ms) {
  constexpr int kStepMs = 20;
  const int self = getpid();
  for (int waited = 0; waited <= patience_ms; waited += kStepMs) {
    int status = 0;
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
    std::vector<int> left = descendants_of(self);
    if (left.empty()) return;
    for (int pid : left) kill(pid, sig);
    usleep(kStepMs * 1000);
  }
}
