// What the page shows at one moment: the sheets of the last good run, whether they are out of
// date, and the findings of the file as it is now.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "preview/findings.h"
#include "preview/job.h"
#include "preview/readback.h"
#include "preview/sheets.h"

namespace preview {

struct Snapshot {
  uint64_t generation = 0;           // 0 before the first run; each run's snapshot one more
  std::vector<std::string> pngs;     // the sheets shown
  bool out_of_date = false;          // the sheets are from an earlier save: the last run failed
  std::vector<Finding> findings;     // mok --check of the file as it is now
  std::vector<std::string> notices;  // what the preview itself says of the last run
  std::vector<SymbolLine> reads;     // the symbols of the sheets shown, read back
  bool reads_done = false;           // the read-back of the sheets shown has run
};

// The snapshot after a run: a run that read its file to the end with no error and printed a sheet
// replaces the sheets; any other keeps the earlier sheets, marked out of date (with none earlier,
// it shows what it printed). The findings are always the new run's; `file` names the file in the
// notices. The sheets kept keep their read-back; new sheets have none yet.
Snapshot next_snapshot(const Snapshot& previous, const JobOutput& job, Sheets sheets,
                       const std::string& file);

// The snapshot with the read-back of its sheets: the same run (its generation kept), read back.
Snapshot with_reads(const Snapshot& shown, std::vector<SymbolLine> reads);

// The current snapshot, shared by the run loop (which publishes) and the server's threads (which
// read it and wait for the next).
class Board {
 public:
  Board();
  std::shared_ptr<const Snapshot> current() const;
  void publish(Snapshot snapshot);
  // Waits until a snapshot newer than `generation` is published, the board is closed, or
  // `milliseconds` pass; returns the current snapshot's generation.
  uint64_t wait_newer(uint64_t generation, int milliseconds) const;
  // The number of snapshots published so far: a run's snapshot, or the same run read back.
  uint64_t version() const;
  // Waits until a snapshot is published after the `version`th, the board is closed, or
  // `milliseconds` pass; returns the current version.
  uint64_t wait_version(uint64_t version, int milliseconds) const;
  // Wakes every waiter for good: the server is stopping.
  void close();
  bool closed() const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::shared_ptr<const Snapshot> current_;
  uint64_t version_ = 0;
  bool closed_ = false;
};

}  // namespace preview
