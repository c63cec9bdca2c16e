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
}

SheetPipeline::~SheetPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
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
    sheet_done_.notify_one();
  }
}

bool SheetPipeline::deliver_ready(std::unique_lock<std::mutex>& lock, bool all) {
  while (delivered_ < queued_) {
    Slot& slot = slots_[delivered_ % slots_.size()];
    if (!slot.done) {
      if (!all) return true;
      sheet_done_.wait(lock);
      continue;
    }
    // No worker touches a finished slot until it is queued again, which only this thread does.
    lock.unlock();
    const bool ok = deliver_(slot.sheet);
    lock.lock();
    slot.done = false;
    ++delivered_;
    if (!ok) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

bool SheetPipeline::put(const PageImage& page) {
  if (failed_) return false;
  if (workers_.empty()) {
    encode_(page, &slots_[0].sheet);
    failed_ = !deliver_(slots_[0].sheet);
    return !failed_;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!deliver_ready(lock, false)) return false;
    if (queued_ - delivered_ < slots_.size()) break;
    sheet_done_.wait(lock);
  }
  // The slot was delivered and is not queued yet: no worker looks at it while it is filled.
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
  if (failed_) return false;
  if (workers_.empty()) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  return deliver_ready(lock, true);
}

}  // namespace mokview
