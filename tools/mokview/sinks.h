// Where finished sheets go: one PDF, or one PNG or PBM file per sheet.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/mokview/encoders.h"
#include "tools/mokview/options.h"
#include "tools/mokview/printer.h"

namespace mokview {

class FileSink : public PageSink {
 public:
  // Writes to options.output in options.format; options must outlive the sink.
  explicit FileSink(const Options& options);
  ~FileSink() override;
  // The PDF is opened at the first sheet; PNG and PBM write one file per sheet. False with
  // error() set when a write failed.
  bool put_page(const PageImage& page) override;
  // Completes the output (the PDF's trailer); false when anything failed.
  bool finish();
  // Removes what was written (after a failure, or when no sheet came).
  void discard();

  // The first failure ("cannot write NAME: reason"), and every file created so far.
  const std::string& error() const { return error_; }
  const std::vector<std::string>& written() const { return written_; }

 private:
  bool open_pdf();
  bool write_file(const std::string& name, const std::string& bytes);
  void fail(const std::string& name);

  const Options& options_;
  std::FILE* pdf_ = nullptr;
  std::unique_ptr<PdfWriter> writer_;
  long pages_ = 0;
  std::string error_;
  std::vector<std::string> written_;
};

}  // namespace mokview
