// The workers that encode symbols ahead of the printing.
#include "engine/print/page/symbols_ahead.h"

#include <sched.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/print/barcode/families.h"

namespace {

// Encodes values on worker threads and keeps each symbol under its type and value until the
// printing asks for it. encode_ahead enters a Job in jobs_, order_ and pending_; a worker takes it
// from pending_, encodes it with the mutex released and marks it done. take_symbol_ahead removes
// the job from jobs_ and waits for that mark, while symbols_ahead_reached drops jobs whose record
// lies too far back. One mutex guards the containers and the done flag.
constexpr unsigned kMostWorkers = 8;
constexpr int64_t kKeptRecords = 64;  // more than the labels of a row (30)

// One value handed over and, once `done`, its symbol: rows of (columns + 7) / 8 bytes.
struct Job {
  int type;
  std::string value;
  int64_t record;
  bool done = false;
  SymbolResult result = SymbolResult::kRefused;
  const char* why = nullptr;
  SymbolShape shape = SymbolShape::kLinear;
  int columns = 0;
  int rows = 0;
  std::vector<unsigned char> bits;
};

// The type fills exactly one byte, so it cannot run into the value; types must differ in their low
// byte to have separate keys. The explicit length lets a value hold zero bytes.
std::string key_of(int type, const char* value, int length) {
  std::string key(1, static_cast<char>(type));
  key.append(value, static_cast<size_t>(length));
  return key;
}

// The cores this process may run on (its affinity, as taskset sets it).
unsigned usable_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  // This may be 0 when the count is unknown; callers test for more than 1, so nothing is then
  // encoded ahead.
  return std::thread::hardware_concurrency();
}

class Workers {
 public:
  Workers() {
    const unsigned cores = usable_cores();
    // One core is left to the printing thread: 4 cores give 3 workers, 16 give 8, and 1 gives
    // none.
    const unsigned count = cores > 1 ? (cores - 1 < kMostWorkers ? cores - 1 : kMostWorkers) : 0;
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, so that a worker between testing stop_ and going to sleep cannot miss
      // the wake-up. A worker finishes the job in hand before it stops; pending jobs are left
      // unencoded.
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  bool enabled() const { return !threads_.empty(); }

  void add(int type, const char* value, int length, int64_t record) {
    std::string key = key_of(type, value, length);
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = jobs_.find(key);
    if (found != jobs_.end()) {
      found->second->record = record;  // wanted again: kept as long as the later line
      return;
    }
    auto job = std::make_shared<Job>();
    job->type = type;
    job->value.assign(value, static_cast<size_t>(length));
    job->record = record;
    jobs_.emplace(std::move(key), job);
    order_.push_back(job);
    pending_.push_back(job);
    wake_.notify_one();
  }

  void reached(int64_t record) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!order_.empty()) {
      std::shared_ptr<Job> oldest = order_.front().lock();
      // At record 100 a job of record 36 stays and one of 35 goes. add renews a record without
      // moving the job in order_, so a renewed job at the front also holds back the older ones
      // behind it until a later call.
      if (oldest != nullptr && oldest->record >= record - kKeptRecords) break;
      order_.pop_front();
      // Only the table entry goes: pending_ or a worker may still hold the job, which lives until
      // they let go of it. An expired pointer is a job already taken.
      if (oldest != nullptr)
        jobs_.erase(
            key_of(oldest->type, oldest->value.data(), static_cast<int>(oldest->value.size())));
    }
  }

  bool take(int type, const char* value, int length, SymbolModules* out, SymbolResult* result,
            const char** why) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = jobs_.find(key_of(type, value, length));
    if (found == jobs_.end()) return false;
    std::shared_ptr<Job> job = found->second;
    // Removed before the wait, so each job is handed out once; the local pointer keeps it alive.
    // The wait releases the mutex, which the worker needs to mark the job done.
    jobs_.erase(found);
    done_.wait(lock, [&] { return job->done; });
    lock.unlock();
    *result = job->result;
    *why = job->why;
    // A value that gave no symbol still counts as found: the caller gets the result and reason,
    // and *out keeps its old contents.
    if (job->result != SymbolResult::kDrawn) return true;
    out->shape = job->shape;
    out->columns = job->columns;
    out->rows = job->rows;
    const size_t bytes = static_cast<size_t>(job->columns + 7) / 8;
    for (int r = 0; r < job->rows; ++r) {
      std::memcpy(out->bits[r], job->bits.data() + r * bytes, bytes);
      // The job's rows are packed, 3 bytes each for 21 columns, but those of *out have a fixed
      // length, so the tail is cleared of any wider symbol drawn there before.
      std::memset(out->bits[r] + bytes, 0, kSymbolRowBytes - bytes);
    }
    return true;
  }

 private:
  void work() {
    auto modules = std::make_unique<SymbolModules>();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
      if (stop_) return;
      std::shared_ptr<Job> job = pending_.front();
      pending_.pop_front();
      // Encoding runs unlocked, so encoders must bear being called from several threads at once.
      // Until done is set, only this worker touches the job's symbol fields.
      lock.unlock();
      const char* why = nullptr;
      const SymbolResult result = symbol_family(job->type)->encode(
          job->value.data(), static_cast<int>(job->value.size()), modules.get(), &why);
      if (result == SymbolResult::kDrawn) {
        const size_t bytes = static_cast<size_t>(modules->columns + 7) / 8;
        job->bits.resize(bytes * static_cast<size_t>(modules->rows));
        for (int r = 0; r < modules->rows; ++r)
          std::memcpy(job->bits.data() + r * bytes, modules->bits[r], bytes);
        job->shape = modules->shape;
        job->columns = modules->columns;
        job->rows = modules->rows;
      }
      lock.lock();
      job->result = result;
      // Only the pointer is kept, so the encoder's text must still be valid when the printing
      // thread reads it.
      job->why = why;
      job->done = true;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a job is pending, or the workers stop
  std::condition_variable done_;  // a job is encoded
  bool stop_ = false;
  std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;  // by type and value
  // Weak pointers, so that a taken job frees its bits at once instead of when it reaches the
  // front.
  std::deque<std::weak_ptr<Job>> order_;                        // in the order handed over
  std::deque<std::shared_ptr<Job>> pending_;                    // not yet taken by a worker
  std::vector<std::thread> threads_;
};

// Started at the first value handed over, so that a job without such symbols starts no thread.
bool started = false;  // read and written by the printing thread only
Workers& workers() {
  static Workers pool;
  started = true;
  return pool;
}

}  // namespace

bool symbols_ahead_enabled() {
  static const bool enabled = usable_cores() > 1;
  return enabled;
}

void encode_ahead(int type, const char* value, int length, int64_t record) {
  // The order matters: workers() builds the pool, so an empty value or a single core has to be
  // turned away before it is called.
  if (length <= 0 || !symbols_ahead_enabled() || !workers().enabled()) return;
  workers().add(type, value, length, record);
}

void symbols_ahead_reached(int64_t record) {
  if (started) workers().reached(record);
}

bool take_symbol_ahead(int type, const char* value, int length, SymbolModules* out,
                       SymbolResult* result, const char** why) {
  // Tested first because workers() would start the threads just to find an empty table.
  if (!started) return false;
  return workers().take(type, value, length, out, result, why);
}
