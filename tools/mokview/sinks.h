// Where finished sheets go: one PDF, or one PNG or PBM file per sheet. Sheets are encoded on
// worker threads and written in order on a thread of their own.
#pragma once
#include <memory>
#include <string>

#include "render/page_sink.h"
#include "tools/mokview/encoders.h"
#include "tools/mokview/options.h"
#include "tools/mokview/output_file.h"
#include "tools/mokview/sheet_pipeline.h"

namespace mokview {

class FileSink : public render::PageSink {
 public:
  // Writes to options.output in options.format; options must outlive the sink. `threads` as for
  // SheetPipeline.
  FileSink(const Options& options, int threads);
  ~FileSink() override;
  // The PDF is opened at the first sheet; PNG and PBM write one file per sheet. False with
  // error() set when a write failed.
  bool put_page(const render::PageImage& page) override;
  // Writes the sheets still queued and completes the output (the PDF's trailer); false when
  // anything failed. Nothing is left half-written: a failed file is not renamed into place.
  bool finish();
  // Drops the output being written after a failure; files that were complete stay.
  void discard();

  // The first failure ("cannot write NAME: reason"), and every file created so far.
  const std::string& error() const { return error_; }

 private:
  void encode(const render::PageImage& page, EncodedSheet* out) const;
  bool deliver(EncodedSheet& sheet);
  bool open_pdf();
  bool write_sheet_file(const std::string& name, const std::string& bytes);
  void fail(const std::string& message);

  const Options& options_;
  OutputFile pdf_file_;
  std::unique_ptr<PdfWriter> writer_;
  OutputFile standard_output_;  // PBM sheets written one after another to "-" or a device
  bool stream_open_ = false;
  long pages_ = 0;  // sheets written
  std::string error_;
  std::unique_ptr<SheetPipeline> pipeline_;  // last: its workers stop before the rest goes
};

}  // namespace mokview
