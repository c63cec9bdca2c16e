// The folders of the watched files under inotify.
#include "preview/watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace preview {

namespace {

// A file written and closed, or a file renamed onto the name: a save is whole at either. Its
// removal or creation alone is not (the new text follows), nor a write still open.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO;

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
  // A folder watched already keeps its watch (the kernel hands back the same number), so that
  // the events of a save made while the last run went on are still known when they are read.
  std::map<int, std::set<std::string>> names;
  for (const std::string& file : files) {
    // The name as read, and the file a symbolic link leads to: an editor writes the latter.
    std::vector<std::string> paths = {file};
    char real[PATH_MAX];
    if (realpath(file.c_str(), real) != nullptr && file != real) paths.emplace_back(real);
    for (const std::string& path : paths) {
      std::string folder, name;
      split_path(path, &folder, &name);
      int wd = inotify_add_watch(inotify_, folder.c_str(), kEvents | IN_ONLYDIR);
      if (wd >= 0) names[wd].insert(name);
    }
  }
  for (const auto& entry : names_) {
    if (names.count(entry.first) == 0) inotify_rm_watch(inotify_, entry.first);
  }
  names_ = std::move(names);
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

bool Watcher::wait_change() {
  struct pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0 && read_events()) break;
  }
  // A save by rename is whole when its name appears; one written in place when it is closed. So
  // the run starts at once, and what comes while it runs is the next change.
  read_events();
  return true;
}

void Watcher::stop() {
  if (wake_[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(wake_[1], &byte, 1);
    (void)ignored;
  }
}

}  // namespace preview
