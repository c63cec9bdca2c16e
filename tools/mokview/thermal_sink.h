// Where the sheets go as thermal labels: each sheet one label of the language of the options,
// written to the output in order. A regular file is written through a temporary file that is
// renamed when the last label is in; standard output, a pipe or a device gets the labels only
// when the stream has been read to its end without a fault (they wait in an unnamed temporary
// file), so that a job that fails sends nothing to the printer.
#pragma once
#include <cstdio>
#include <string>

#include "render/page_sink.h"
#include "tools/mokview/option_types.h"
#include "tools/mokview/output_file.h"
#include "tools/mokview/thermal_page.h"

namespace mokview {

class LabelSink : public render::PageSink {
 public:
  // Writes to options.output the labels of options.label; options must outlive the sink.
  explicit LabelSink(const Options& options);
  ~LabelSink() override;  // abandons an output that was not finished
  LabelSink(const LabelSink&) = delete;
  LabelSink& operator=(const LabelSink&) = delete;

  // Encodes the sheet as the next label and writes it. False when the sheet does not fit the
  // stock (misfit() is then true) or a write failed; error() tells which.
  bool put_page(const render::PageImage& sheet) override;
  // Completes the output: false with error() set when a write failed.
  bool finish();
  // Drops the output after a failure: no file is left and nothing was sent.
  void discard();

  // Whether any label had ink.
  bool any_ink() const { return any_ink_; }
  // Whether the run stopped at a sheet larger than the stock.
  bool misfit() const { return misfit_; }
  // "page N does not fit the label: ..." or "cannot write NAME: reason".
  const std::string& error() const { return error_; }

 private:
  bool write(const std::string& bytes);
  void fail(const std::string& message);

  const Options& options_;
  ThermalPageEncoder encoder_;
  std::string label_;  // the label being encoded, kept for its capacity
  long pages_ = 0;
  bool any_ink_ = false;
  bool misfit_ = false;
  bool in_place_;               // standard output, a pipe or a device: written at the end
  std::FILE* spool_ = nullptr;  // the labels that wait for an in-place output
  OutputFile file_;
  bool file_open_ = false;
  std::string error_;
};

}  // namespace mokview
