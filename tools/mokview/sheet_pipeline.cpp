#include "tools/mokview/sheet_pipeline.h"

#include <algorithm>

namespace mokview {

namespace {
constexpr int kMaxThreads = 8;
constexpr int kSlotsPerThread = 2;  // one being encoded, one waiting: the workers never starve
}  // namespace

int SheetPipeline::default_threads() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, kMaxThreads);
}

SheetPipeline::SheetPipeline(Encode encode, Deliver deliver, int threads)
    : encode_(std::move(encode)), deliver_(std::move(deliver)) {
  threads = std::clamp(threads, 0, kMaxThreads);
  slots_.resize(threads == 0 ? 1 : static_cast<size_t>(threads) * kSlotsPerThread);
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  if (threads > 0) workers_.emplace_back([this] { deliver_in_order(); });
}

SheetPipeline::~SheetPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  sheet_done_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void SheetPipeline::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || taken_ < queued_; });
    if (stopping_) return;
    Slot& slot = slots_[taken_++ % slots_.size()];
    lock.unlock();
    encode_(slot.page, &slot.sheet);
    lock.lock();
    slot.done = true;
    // Only the sheet next in order lets the delivering thread go on.
    if (&slot == &slots_[delivered_ % slots_.size()]) sheet_done_.notify_one();
  }
}

// The delivering thread: writing files costs system calls and, when a file is replaced, the
// file system's flush of the new one; here it overlaps the interpreting of the next sheets.
void SheetPipeline::deliver_in_order() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    sheet_done_.wait(lock, [this] {
      return stopping_ ||
             (!failed_ && delivered_ < queued_ && slots_[delivered_ % slots_.size()].done);
    });
    if (stopping_) return;
    Slot& slot = slots_[delivered_ % slots_.size()];
    // No worker touches a finished slot until it is queued again, which only put() does, and
    // put() waits until the slot is delivered.
    lock.unlock();
    const bool ok = deliver_(slot.sheet);
    lock.lock();
    slot.done = false;
    ++delivered_;
    if (!ok) failed_ = true;
    slot_free_.notify_all();
  }
}

bool SheetPipeline::put(const render::PageImage& page) {
  if (workers_.empty()) {
    if (failed_) return false;
    encode_(page, &slots_[0].sheet);
    failed_ = !deliver_(slots_[0].sheet);
    return !failed_;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  slot_free_.wait(lock, [this] { return failed_ || queued_ - delivered_ < slots_.size(); });
  if (failed_) return false;
  // The slot was delivered and is not queued yet: no other thread looks at it while it is filled.
  Slot& slot = slots_[queued_ % slots_.size()];
  lock.unlock();
  slot.page = page;
  lock.lock();
  ++queued_;
  lock.unlock();
  work_ready_.notify_one();
  return true;
}

bool SheetPipeline::finish() {
  if (workers_.empty()) return !failed_;
  std::unique_lock<std::mutex> lock(mutex_);
  slot_free_.wait(lock, [this] { return failed_ || delivered_ == queued_; });
  return !failed_;
}

}  // namespace mokview
