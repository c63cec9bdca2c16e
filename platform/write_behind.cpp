#include "platform/write_behind.h"

#include <signal.h>
#include <unistd.h>

#include <cassert>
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

WriteBehind::~WriteBehind() {
  stop();
  for (int i = 1; i < kSlots; ++i) delete[] buffers_[i];
}

bool WriteBehind::start(int fd, char* first, size_t size) {
  if (running_) return true;
  if (size != size_) {
    for (int i = 1; i < kSlots; ++i) {
      delete[] buffers_[i];
      buffers_[i] = nullptr;
    }
    size_ = size;
  }
  fd_ = fd;
  buffers_[0] = first;
  handed_ = 0;
  written_ = 0;
  writer_asleep_ = false;
  caller_waiting_ = false;
  stopping_ = false;
  failed_.store(false, std::memory_order_release);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, kStackSize);
  // Every signal stays with the calling thread, whose handlers expect it.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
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
    // Every buffer handed over is written, new ones too, before the thread sleeps again.
    while (written_ < handed_) {
      int slot = static_cast<int>(written_ % kSlots);
      const char* data = buffers_[slot];
      size_t n = used_[slot];
      lock.unlock();
      if (!failed() && !write_all(fd_, data, n)) failed_.store(true, std::memory_order_release);
      lock.lock();
      ++written_;
      if (caller_waiting_) {
        lock.unlock();
        free_.notify_one();
        lock.lock();
      }
    }
    if (stopping_) return;
    writer_asleep_ = true;
    work_.wait(lock, [this] { return !writer_asleep_; });
  }
}

// Clears writer_asleep_ and wakes the thread, the lock let go meanwhile so that the thread does
// not wake only to wait for it.
void WriteBehind::wake_writer(std::unique_lock<std::mutex>& lock) {
  writer_asleep_ = false;
  lock.unlock();
  work_.notify_one();
  lock.lock();
}

char* WriteBehind::hand_over(size_t n) {
  assert(running_ && n <= size_);
  std::unique_lock<std::mutex> lock(mutex_);
  used_[handed_ % kSlots] = n;
  ++handed_;
  if (handed_ - written_ == kSlots) {  // the next buffer is not written yet
    caller_waiting_ = true;
    if (writer_asleep_) wake_writer(lock);
    free_.wait(lock, [this] { return handed_ - written_ < kSlots; });
    caller_waiting_ = false;
  } else if (writer_asleep_ && handed_ - written_ >= kWakeAt) {
    wake_writer(lock);
  }
  int next = static_cast<int>(handed_ % kSlots);
  lock.unlock();
  if (buffers_[next] == nullptr) buffers_[next] = new char[size_];
  return buffers_[next];
}

bool WriteBehind::wait() {
  if (!running_) return !failed();
  std::unique_lock<std::mutex> lock(mutex_);
  if (written_ < handed_) {
    caller_waiting_ = true;
    if (writer_asleep_) wake_writer(lock);
    free_.wait(lock, [this] { return written_ == handed_; });
    caller_waiting_ = false;
  }
  return !failed();
}

bool WriteBehind::stop() {
  if (!running_) return true;
  bool ok = wait();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    if (writer_asleep_) wake_writer(lock);
  }
  pthread_join(thread_, nullptr);
  running_ = false;
  failed_.store(false, std::memory_order_release);
  return ok;
}
