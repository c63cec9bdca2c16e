// The pool of helper threads.
#include "preview/encoder_pool.h"

namespace preview {

EncoderPool::EncoderPool(size_t threads) {
  for (size_t i = 0; i < threads; ++i) helpers_.emplace_back([this] { help(); });
}

EncoderPool::~EncoderPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// Enter and leave with the lock held. It is let go only while a task runs, so next_ and running_
// change under mutex_ and no task is taken twice.
void EncoderPool::work(std::unique_lock<std::mutex>& lock) {
  while (tasks_ != nullptr && next_ < tasks_->size()) {
    // The reference outlives the unlock because run_all keeps the caller's vector until running_
    // is back to 0.
    const std::function<void()>& task = (*tasks_)[next_++];
    ++running_;
    lock.unlock();
    task();
    lock.lock();
    --running_;
  }
  if (running_ == 0) finished_.notify_all();
}

void EncoderPool::help() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    start_.wait(lock, [this] { return stop_ || (tasks_ != nullptr && next_ < tasks_->size()); });
    if (stop_) return;
    work(lock);
  }
}

void EncoderPool::run_all(const std::vector<std::function<void()>>& tasks) {
  std::unique_lock<std::mutex> lock(mutex_);
  tasks_ = &tasks;
  next_ = 0;
  start_.notify_all();
  work(lock);
  // An empty queue is not enough: a helper may still be inside the last task it took.
  finished_.wait(lock, [this] { return next_ >= tasks_->size() && running_ == 0; });
  tasks_ = nullptr;
}

}  // namespace preview
