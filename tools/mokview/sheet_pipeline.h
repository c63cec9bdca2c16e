// Sheets encoded on worker threads and handed back in the order they came, with a bounded
// number in flight, so that memory stays the same however many sheets a job has.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/page_image.h"

namespace mokview {

// An encoded sheet: its size in dots and its bytes (a whole file, or a PDF image's data).
struct EncodedSheet {
  int width = 0;
  int height = 0;
  std::string bytes;
};

class SheetPipeline {
 public:
  using Encode = std::function<void(const render::PageImage& page, EncodedSheet* out)>;
  // Takes the next sheet in order; false stops the pipeline (put() and finish() return false).
  using Deliver = std::function<bool(EncodedSheet& sheet)>;

  // `threads` workers run `encode`; with 0 every sheet is encoded on the caller's thread as it
  // comes (the same bytes, only slower).
  SheetPipeline(Encode encode, Deliver deliver, int threads);
  ~SheetPipeline();  // stops the workers; sheets not yet delivered are dropped
  SheetPipeline(const SheetPipeline&) = delete;
  SheetPipeline& operator=(const SheetPipeline&) = delete;

  // Queues a copy of the sheet; waits while the queue is full. With workers, the sheets are
  // delivered in order on a thread of their own, so `deliver` runs beside the caller. False once
  // a delivery failed.
  bool put(const render::PageImage& page);
  // Waits until every queued sheet is delivered; false when a delivery failed.
  bool finish();

  // The number of workers worth starting here: one less than the processors (the caller's
  // thread interprets the stream), at most 8; 0 on a single processor.
  static int default_threads();

 private:
  struct Slot {
    render::PageImage page;
    EncodedSheet sheet;
    bool done = false;
  };
  void work();
  void deliver_in_order();

  Encode encode_;
  Deliver deliver_;
  std::vector<Slot> slots_;
  std::vector<std::thread> workers_;  // the encoders and the delivering thread
  std::mutex mutex_;
  std::condition_variable work_ready_;  // a sheet was queued, or the workers must stop
  std::condition_variable sheet_done_;  // the sheet next in order is encoded, or stop
  std::condition_variable slot_free_;   // a sheet was delivered, or a delivery failed
  uint64_t queued_ = 0;                 // sheets put so far
  uint64_t taken_ = 0;                  // sheets taken by a worker
  uint64_t delivered_ = 0;              // sheets delivered
  bool stopping_ = false;
  bool failed_ = false;
};

}  // namespace mokview
