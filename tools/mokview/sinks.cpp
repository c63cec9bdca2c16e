/*
 * Encodes finished sheets in the chosen format and writes them to one PDF, one continuous stream
 * or a file per sheet. put_page() hands a sheet to the pipeline, which calls encode() and then
 * deliver(), possibly on other threads. The files, the page count and the error text belong to
 * deliver() while sheets are in flight; finish() touches them only after the pipeline has drained.
 * A false from deliver() stops the pipeline, and the first error is kept.
 */
#include "tools/mokview/sinks.h"

#include <sys/stat.h>

#include <cerrno>

#include "tools/mokview/output_names.h"

namespace mokview {

FileSink::FileSink(const Options& options, int threads) : options_(options) {
  pipeline_ = std::make_unique<SheetPipeline>(
      [this](const render::PageImage& page, EncodedSheet* out) { encode(page, out); },
      [this](EncodedSheet& sheet) { return deliver(sheet); }, threads);
}

FileSink::~FileSink() {
  pipeline_.reset();
}

void FileSink::fail(const std::string& message) {
  // Later failures are often consequences of the first, so they do not replace it.
  if (error_.empty()) error_ = message;
}

// Runs on a worker thread: touches nothing but the sheet and its result.
void FileSink::encode(const render::PageImage& page, EncodedSheet* out) const {
  out->width = page.width();
  out->height = page.height();
  switch (options_.format) {
    case Format::kPdf:
      out->bytes = encode_pdf_image(page);
      break;
    case Format::kPng:
      out->bytes = encode_png(page, options_.dpi_x, options_.dpi_y);
      break;
    case Format::kPbm:
      out->bytes = encode_pbm(page);
      break;
  }
}

bool FileSink::open_pdf() {
  if (!pdf_file_.open(options_.output)) {
    fail(pdf_file_.error());
    return false;
  }
  // The writer is given the file's stream, so the file must be open before it is made.
  writer_ = std::make_unique<PdfWriter>(pdf_file_.stream(), options_.dpi_x, options_.dpi_y);
  if (options_.paper == PaperChoice::kA4) writer_->set_paper(kA4);
  if (options_.paper == PaperChoice::kLetter) writer_->set_paper(kLetter);
  errno = 0;
  if (!writer_->begin()) {
    pdf_file_.fail();
    fail(pdf_file_.error());
    return false;
  }
  return true;
}

bool FileSink::write_sheet_file(const std::string& name, const std::string& bytes) {
  OutputFile file;
  if (!file.open(name)) {
    fail(file.error());
    return false;
  }
  // Cleared so that a value left by an earlier call cannot pass for the result of this write.
  errno = 0;
  // A short write only marks the file; commit() is still called, and both kinds of failure leave
  // through its result.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) file.fail();
  if (!file.commit()) {
    fail(file.error());
    return false;
  }
  if (options_.verbose && !options_.quiet) {
    std::fprintf(stderr, "mokview: wrote %s\n", name.c_str());
  }
  return true;
}

// Runs one sheet at a time in order, on the pipeline's delivering thread when it has workers.
bool FileSink::deliver(EncodedSheet& sheet) {
  // Counted before the switch, so the first sheet's file is named with number 1.
  ++pages_;
  switch (options_.format) {
    case Format::kPdf:
      if (writer_ == nullptr && !open_pdf()) return false;
      errno = 0;
      if (!writer_->add_image_page(sheet.width, sheet.height, sheet.bytes)) {
        pdf_file_.fail();
        fail(pdf_file_.error());
        return false;
      }
      return true;
    case Format::kPng:
      return write_sheet_file(page_file_name(options_.output, Format::kPng, pages_), sheet.bytes);
    case Format::kPbm:
      if (!sheets_in_one_stream(options_)) {
        return write_sheet_file(page_file_name(options_.output, Format::kPbm, pages_), sheet.bytes);
      }
      // Opened at the first sheet and kept open; the later sheets follow in the same stream until
      // finish() commits it.
      if (!stream_open_) {
        if (!standard_output_.open(options_.output)) {
          fail(standard_output_.error());
          return false;
        }
        stream_open_ = true;
      }
      errno = 0;
      if (std::fwrite(sheet.bytes.data(), 1, sheet.bytes.size(), standard_output_.stream()) !=
          sheet.bytes.size()) {
        standard_output_.fail();
        fail(standard_output_.error());
        return false;
      }
      return true;
  }
  return false;
}

bool FileSink::put_page(const render::PageImage& page) {
  return pipeline_->put(page);
}

bool FileSink::finish() {
  // Waits for the queued sheets first: until then the delivering thread may still use writer_ and
  // the files.
  if (!pipeline_->finish() || !error_.empty()) return false;
  // Null when no sheet was delivered as PDF: there is then no file to complete.
  if (writer_ != nullptr) {
    errno = 0;
    if (!writer_->finish()) pdf_file_.fail();
    if (!pdf_file_.commit()) {
      fail(pdf_file_.error());
      return false;
    }
    if (options_.verbose && !options_.quiet && options_.output != "-") {
      std::fprintf(stderr, "mokview: wrote %s (%ld pages)\n", options_.output.c_str(), pages_);
    }
  }
  if (stream_open_ && !standard_output_.commit()) {
    fail(standard_output_.error());
    return false;
  }
  return true;
}

void FileSink::discard() {
  // Joins the threads before the files are abandoned, since a delivery may be writing to them. The
  // pipeline is gone afterwards, so neither put_page() nor finish() may follow.
  pipeline_.reset();
  pdf_file_.abandon();
  standard_output_.abandon();
}

}  // namespace mokview
