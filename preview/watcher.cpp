// The folders of the watched files under inotify.
#include "preview/watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

namespace preview {

namespace {

constexpr uint32_t kEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB;

// A path's folder and name; the folder "." for a bare name.
void split_path(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = path;
  } else {
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

}  // namespace

Watcher::Watcher() {
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
}

Watcher::~Watcher() {
  if (inotify_ >= 0) close(inotify_);
  if (wake_[0] >= 0) close(wake_[0]);
  if (wake_[1] >= 0) close(wake_[1]);
}

void Watcher::watch(const std::vector<std::string>& files) {
  for (const auto& entry : names_) inotify_rm_watch(inotify_, entry.first);
  names_.clear();
  for (const std::string& file : files) {
    // The name as read, and the file a symbolic link leads to: an editor writes the latter.
    std::vector<std::string> paths = {file};
    char real[PATH_MAX];
    if (realpath(file.c_str(), real) != nullptr && file != real) paths.emplace_back(real);
    for (const std::string& path : paths) {
      std::string folder, name;
      split_path(path, &folder, &name);
      int wd = inotify_add_watch(inotify_, folder.c_str(), kEvents | IN_ONLYDIR);
      if (wd >= 0) names_[wd].insert(name);
    }
  }
}

bool Watcher::read_events() {
  alignas(struct inotify_event) char buffer[16384];
  bool relevant = false;
  for (;;) {
    ssize_t n = read(inotify_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(p);
      p += sizeof(struct inotify_event) + event->len;
      if (event->len == 0) continue;
      auto watched = names_.find(event->wd);
      if (watched != names_.end() && watched->second.count(event->name) > 0) relevant = true;
    }
  }
  return relevant;
}

bool Watcher::wait_change(int quiet_ms, int longest_ms) {
  struct pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  // The first change.
  for (;;) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0 && read_events()) break;
  }
  // Then quiet: the rest of one save (a rename after a write, a second write) joins it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(longest_ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return true;
    int wait = static_cast<int>(left < quiet_ms ? left : quiet_ms);
    int ready = poll(fds, 2, wait);
    if (ready < 0 && errno != EINTR) return true;
    if (ready == 0) return true;
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0) read_events();
  }
}

void Watcher::stop() {
  if (wake_[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(wake_[1], &byte, 1);
    (void)ignored;
  }
}

}  // namespace preview
