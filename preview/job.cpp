// The two children of a preview job and the pipes they fill.
#include "preview/job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "shared/launch.h"

extern char** environ;

namespace preview {

namespace {

// Exit statuses of the preview engine: stopped at its line budget, and read past an error.
constexpr int kLineBudgetStatus = 3;
constexpr int kErrorMetStatus = 4;

constexpr size_t kMaxPassed = 4;  // descriptors handed to one child

struct Child {
  pid_t pid = -1;
};

// The environment of a child: ours, with the locale's character set UTF-8 (the page's).
std::vector<std::string> child_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_ALL=", 7) == 0 || std::strncmp(*e, "LANG=", 5) == 0) continue;
    env.emplace_back(*e);
  }
  env.emplace_back("LC_ALL=C.UTF-8");
  return env;
}

// Starts `argv` with descriptor `targets[i]` a copy of `sources[i]` and every other standard
// descriptor on /dev/null, through posix_spawn: the server is large and has threads, and a child
// made without copying it starts several times sooner.
Child start(std::vector<std::string> argv, const std::vector<int>& sources,
            const std::vector<int>& targets) {
  Child child;
  if (sources.size() > kMaxPassed || targets.size() != sources.size()) return child;
  std::vector<std::string> env = child_environment();
  std::vector<char*> args, envp;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Copies above every target first, so that no copy to a target overwrites a later source.
  int high[kMaxPassed];
  for (size_t i = 0; i < sources.size(); ++i) high[i] = fcntl(sources[i], F_DUPFD_CLOEXEC, 10);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd < 3; ++fd) {
    if (std::find(targets.begin(), targets.end(), fd) == targets.end())
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  for (size_t i = 0; i < sources.size(); ++i)
    posix_spawn_file_actions_adddup2(&actions, high[i], targets[i]);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The server keeps SIGINT and SIGTERM for one thread of its own; the engine takes them as usual.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data()) == 0)
    child.pid = pid;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  for (size_t i = 0; i < sources.size(); ++i) close(high[i]);
  return child;
}

// A pipe whose ends are closed on exec; false when none could be made.
bool make_pipe(int ends[2]) {
  return pipe2(ends, O_CLOEXEC) == 0;
}

int wait_status(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

JobOutput run_job(const std::string& engine, const std::string& file, const JobLimits& limits) {
  JobOutput out;
  int stream[2], files[2], check[2];
  if (!make_pipe(stream)) return out;
  if (!make_pipe(files)) {
    close(stream[0]);
    close(stream[1]);
    return out;
  }
  if (!make_pipe(check)) {
    for (int fd : {stream[0], stream[1], files[0], files[1]}) close(fd);
    return out;
  }
  Child printer = start({engine, kLaunchMarker, kPreviewOption, file}, {stream[1], files[1]},
                        {kPreviewStream, kPreviewFiles});
  Child checker = start({engine, kLaunchMarker, kCheckOption, file}, {check[1]}, {1});
  close(stream[1]);
  close(files[1]);
  close(check[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  std::string* targets[3] = {&out.stream, nullptr, &out.check_text};
  std::string names;
  targets[1] = &names;
  struct pollfd fds[3] = {{stream[0], POLLIN, 0}, {files[0], POLLIN, 0}, {check[0], POLLIN, 0}};
  int open_count = 3;
  bool timed_out = false, too_long = false;
  char buffer[65536];
  while (open_count > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    int ready = poll(fds, 3, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 3; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        targets[i]->append(buffer, static_cast<size_t>(n));
        if (out.stream.size() > limits.stream_bytes) too_long = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      close(fds[i].fd);
      fds[i].fd = -1;
      --open_count;
    }
    if (too_long) break;
  }
  for (struct pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  // A child still running is past its time or its stream's size.
  if (timed_out || too_long) {
    if (printer.pid > 0) kill(printer.pid, SIGKILL);
    if (checker.pid > 0) kill(checker.pid, SIGKILL);
  }
  int printed = printer.pid > 0 ? wait_status(printer.pid) : -1;
  int checked = checker.pid > 0 ? wait_status(checker.pid) : -1;
  out.check_finished = checked >= 0 && WIFEXITED(checked) && WEXITSTATUS(checked) <= 2;
  if (too_long) {
    out.end = JobEnd::kStreamLimit;
  } else if (printed >= 0 && WIFEXITED(printed) && WEXITSTATUS(printed) == kLineBudgetStatus) {
    out.end = JobEnd::kLineBudget;
  } else if (printed >= 0 && WIFEXITED(printed) && WEXITSTATUS(printed) == kErrorMetStatus) {
    out.end = JobEnd::kErrorMet;
  } else if (timed_out) {
    out.end = JobEnd::kTimeLimit;
  } else if (printed < 0 || (WIFEXITED(printed) && WEXITSTATUS(printed) == 127)) {
    out.end = JobEnd::kNotStarted;
  } else if (WIFEXITED(printed) && WEXITSTATUS(printed) == 0) {
    out.end = JobEnd::kDone;
  } else {
    out.end = JobEnd::kEndedEarly;
  }
  size_t start = 0;
  while (start < names.size()) {
    size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    if (end > start) out.files.push_back(names.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace preview
