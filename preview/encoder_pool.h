// Threads that run a batch of tasks side by side and live as long as the pool, so that what a
// task keeps per thread (a compressor's tables) is made once, not once a batch.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace preview {

class EncoderPool {
 public:
  // `threads` helpers (0: none; run_all then runs every task on the calling thread).
  explicit EncoderPool(size_t threads);
  ~EncoderPool();  // the helpers end and are joined
  EncoderPool(const EncoderPool&) = delete;
  EncoderPool& operator=(const EncoderPool&) = delete;

  // Runs every task once, on the helpers and the calling thread, and returns when all are done.
  // One batch at a time: not to be called from two threads at once.
  void run_all(const std::vector<std::function<void()>>& tasks);

 private:
  void help();
  // Takes and runs tasks of the batch until none is left.
  void work(std::unique_lock<std::mutex>& lock);
  std::mutex mutex_;
  std::condition_variable start_, finished_;
  const std::vector<std::function<void()>>* tasks_ = nullptr;
  size_t next_ = 0;     // the next task to take
  size_t running_ = 0;  // tasks taken and not yet done
  bool stop_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace preview
