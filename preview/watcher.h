// Saves of the files a job read, seen through inotify on their folders: an editor that writes a
// new file and renames it over the old one (vim, most IDEs) is seen as well as one that writes in
// place.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace preview {

class Watcher {
 public:
  Watcher();
  ~Watcher();
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;
  bool ok() const { return inotify_ >= 0 && wake_[0] >= 0; }

  // Watches these files (paths as the job read them) from now on, and no others.
  void watch(const std::vector<std::string>& files);
  // Waits for a change of a watched file (written and closed, or renamed onto its name);
  // the other events waiting by then are read with it, so that the steps of one save, and every
  // save made while the last run went on, make one change. False when stop() was called.
  bool wait_change();
  // Ends a wait_change now and every later one; safe from another thread or a signal's thread.
  void stop();

 private:
  // Reads the events waiting; true when one concerned a watched file.
  bool read_events();
  int inotify_ = -1;
  int wake_[2] = {-1, -1};
  std::map<int, std::set<std::string>> names_;  // per watch: the file names watched in it
};

}  // namespace preview
