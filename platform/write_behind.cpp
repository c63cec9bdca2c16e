#include "platform/write_behind.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Room for the thread's few calls; only the pages it touches are ever resident.
constexpr size_t kStackSize = 256 * 1024;

// Writes all `n` bytes, going on after a partial write or a signal; false on a failed write.
bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

bool WriteBehind::start() {
  if (running_) return true;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kStackSize);
  // Every signal stays with the main thread, whose handlers expect it.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  stopping_ = false;
  int made = pthread_create(&thread_, &attributes, run_thread, this);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  pthread_attr_destroy(&attributes);
  running_ = made == 0;
  return running_;
}

void* WriteBehind::run_thread(void* self) {
  static_cast<WriteBehind*>(self)->run();
  return nullptr;
}

void WriteBehind::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return data_ != nullptr || stopping_; });
    if (data_ == nullptr) return;  // stopping, nothing in hand
    const char* data = data_;
    size_t n = size_;
    int fd = fd_;
    lock.unlock();
    if (!failed() && !write_all(fd, data, n)) failed_.store(true, std::memory_order_release);
    lock.lock();
    data_ = nullptr;
    done_.notify_one();
  }
}

void WriteBehind::hand_over(int fd, const char* data, size_t n) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return data_ == nullptr; });
  data_ = data;
  size_ = n;
  fd_ = fd;
  handed_.notify_one();
}

bool WriteBehind::wait() {
  if (!running_) return !failed();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return data_ == nullptr; });
  return !failed();
}

void WriteBehind::stop() {
  if (!running_) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return data_ == nullptr; });
    stopping_ = true;
    handed_.notify_one();
  }
  pthread_join(thread_, nullptr);
  running_ = false;
}
