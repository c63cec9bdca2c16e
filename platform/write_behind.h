// Writing full buffers on a thread of its own, so that the next buffers are filled while the
// kernel takes the last ones.
#pragma once
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

// A ring of buffers for one descriptor, written one by one in the order they were handed over
// by a thread of its own. After the first failed write nothing more is written. Waking a thread
// costs far more than writing a buffer on some machines, so the thread is woken only once a few
// buffers wait, or when everything must be written (wait(), stop()).
class WriteBehind {
 public:
  static constexpr int kSlots = 4;   // buffers in the ring, the caller's own among them
  static constexpr int kWakeAt = 2;  // buffers waiting before a sleeping thread is woken

  WriteBehind() = default;
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts the thread for descriptor `fd`, its ring beginning with `first`, a buffer of `size`
  // bytes that the caller is filling; the other buffers, of the same size, are made and kept
  // here. Returns false when the thread cannot be started; the caller then writes itself.
  bool start(int fd, char* first, size_t size);
  bool running() const { return running_; }

  // Hands over the first `n` bytes of the buffer being filled and returns the next buffer to
  // fill, waiting until it is written if need be. The thread must run.
  char* hand_over(size_t n);
  // Waits until every buffer handed over is written. Returns false when a write failed since
  // start(); true when the thread does not run.
  bool wait();
  // True when a write failed since start() and the thread still runs; does not wait.
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // Waits until every buffer handed over is written, then ends the thread. Returns what wait()
  // returns (true when the thread does not run).
  bool stop();

 private:
  static void* run_thread(void* self);
  void run();
  void wake_writer(std::unique_lock<std::mutex>& lock);

  pthread_t thread_{};
  bool running_ = false;
  int fd_ = -1;
  size_t size_ = 0;
  char* buffers_[kSlots] = {};  // buffers_[0] is the caller's, the others made here and kept
  size_t used_[kSlots] = {};    // bytes handed over in each
  std::mutex mutex_;
  std::condition_variable work_;  // the thread may write or stop
  std::condition_variable free_;  // a buffer was written
  unsigned long handed_ = 0;      // buffers handed over so far
  unsigned long written_ = 0;     // buffers written (or skipped after a failure) so far
  bool writer_asleep_ = false;
  bool caller_waiting_ = false;
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
};
