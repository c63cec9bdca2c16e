// Writing full buffers on a thread of its own, so that the next buffer is filled while the kernel
// takes the last one.
#pragma once
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

// One writing thread for one descriptor at a time. Buffers are written one by one in the order
// they were handed over; after the first failed write nothing more is written until reset().
class WriteBehind {
 public:
  WriteBehind() = default;
  ~WriteBehind() { stop(); }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts the thread unless it runs. Returns false when it cannot be started; the caller then
  // writes its buffers itself.
  bool start();
  bool running() const { return running_; }

  // Waits until the buffer handed over before is written, then hands over the `n` bytes at
  // `data` for descriptor `fd`. They must stay untouched until the next hand_over() or wait()
  // returns. The thread must run.
  void hand_over(int fd, const char* data, size_t n);
  // Waits until every buffer handed over is written. Returns false when a write failed since the
  // last reset(). Does nothing (returns true) when the thread does not run.
  bool wait();
  // True when a write failed since the last reset(); does not wait.
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // Forgets a failed write, for the next descriptor.
  void reset() { failed_.store(false, std::memory_order_release); }
  // Waits for the buffer in hand, then ends the thread. Nothing happens when it does not run.
  void stop();

 private:
  static void* run_thread(void* self);
  void run();

  pthread_t thread_{};
  bool running_ = false;
  std::mutex mutex_;
  std::condition_variable handed_;  // a buffer was handed over, or the thread is to stop
  std::condition_variable done_;    // the buffer in hand is written
  const char* data_ = nullptr;      // the buffer in hand, nullptr when there is none
  size_t size_ = 0;
  int fd_ = -1;
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
};
