// The page's snapshots.
#include "preview/snapshot.h"

#include <chrono>

namespace preview {

namespace {

// Builds the snapshots the page shows and hands them from the publishing thread to the readers.
// next_snapshot makes one from a finished run and the snapshot before it, with notice_of wording
// how the run ended; with_reads copies one and adds the read-back. Board replaces its shared
// pointer to a const snapshot whole, so a reader keeps a consistent one while a newer is
// published. One mutex guards the pointer, the version and the closed flag.
std::string notice_of(const JobOutput& job, const Sheets& sheets, const std::string& file) {
  switch (job.end) {
    case JobEnd::kDone:
      if (sheets.pngs.empty()) return file + ": the job prints no sheet";
      return "";
    case JobEnd::kEndedEarly:
      return file + ": the run ended early";
    case JobEnd::kErrorMet:
      return file + ": a run stops at an error here to ask the operator (see the findings)";
    case JobEnd::kLineBudget:
      return file +
             ": the preview stopped the run after a million lines read (a loop with no end?)";
    case JobEnd::kTimeLimit:
      return file + ": the preview stopped the run at its time limit (a loop with no end?)";
    case JobEnd::kStreamLimit:
      return file + ": the preview stopped the run: it printed more than the preview keeps";
    case JobEnd::kNotStarted:
      return "the engine mok_ovl could not be started";
  }
  return "";
}

}  // namespace

Snapshot next_snapshot(const Snapshot& previous, const JobOutput& job, Sheets sheets,
                       const std::string& file) {
  Snapshot next;
  next.generation = previous.generation + 1;
  next.findings = parse_findings(job.check_text);
  const bool good = job.end == JobEnd::kDone && !sheets.pngs.empty();
  // Has to come before the move below, since it tests whether sheets.pngs is empty.
  const std::string notice = notice_of(job, sheets, file);
  const bool cut = sheets.cut;
  if (good || previous.pngs.empty()) {
    // The first sheets a file prints are shown even from a run that failed: there are no good
    // ones to keep.
    next.pngs = std::move(sheets.pngs);
  } else {
    // The old sheets keep their own reads, while the findings and notices are those of the new
    // run.
    next.pngs = previous.pngs;
    next.reads = previous.reads;
    next.reads_done = previous.reads_done;
    next.out_of_date = true;
  }
  if (!notice.empty()) next.notices.push_back(notice);
  if (!job.check_finished && job.end != JobEnd::kNotStarted)
    next.notices.push_back(file + ": the check did not finish; its findings are missing");
  if (good && cut)
    next.notices.push_back(file + ": only the first " + std::to_string(kMaxSheets) +
                           " sheets are shown");
  return next;
}

Snapshot with_reads(const Snapshot& shown, std::vector<SymbolLine> reads) {
  Snapshot next = shown;
  next.reads = std::move(reads);
  next.reads_done = true;
  return next;
}

Board::Board() : current_(std::make_shared<const Snapshot>()) {}

std::shared_ptr<const Snapshot> Board::current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

void Board::publish(Snapshot snapshot) {
  auto next = std::make_shared<const Snapshot>(std::move(snapshot));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    current_ = std::move(next);
    // Goes up at each publish, whereas with_reads keeps the generation, so wait_version also
    // notices a read-back and wait_newer does not.
    ++version_;
  }
  changed_.notify_all();
}

uint64_t Board::wait_newer(uint64_t generation, int milliseconds) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before sleeping, so a generation already newer returns at once; after
  // a timeout or close() the result may still be the old one.
  changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                    [&] { return closed_ || current_->generation > generation; });
  return current_->generation;
}

uint64_t Board::version() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return version_;
}

uint64_t Board::wait_version(uint64_t version, int milliseconds) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                    [&] { return closed_ || version_ > version; });
  return version_;
}

void Board::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so a waiter cannot test the flag, miss the notify and sleep on until its
    // timeout.
    closed_ = true;
  }
  changed_.notify_all();
}

bool Board::closed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

}  // namespace preview
