#include "tools/mokview/sinks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mokview {

FileSink::FileSink(const Options& options) : options_(options) {}

FileSink::~FileSink() {
  if (pdf_ != nullptr && pdf_ != stdout) std::fclose(pdf_);
}

void FileSink::fail(const std::string& name) {
  if (error_.empty()) {
    error_ = "cannot write " + (name == "-" ? std::string("standard output") : name) + ": " +
             std::strerror(errno != 0 ? errno : EIO);
  }
}

bool FileSink::open_pdf() {
  errno = 0;
  pdf_ = options_.output == "-" ? stdout : std::fopen(options_.output.c_str(), "wb");
  if (pdf_ == nullptr) {
    fail(options_.output);
    return false;
  }
  if (options_.output != "-") written_.push_back(options_.output);
  writer_ = std::make_unique<PdfWriter>(pdf_, options_.dpi_x, options_.dpi_y);
  if (!writer_->begin()) {
    fail(options_.output);
    return false;
  }
  return true;
}

bool FileSink::write_file(const std::string& name, const std::string& bytes) {
  errno = 0;
  if (name == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
      fail(name);
      return false;
    }
    return true;
  }
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) {
    fail(name);
    return false;
  }
  written_.push_back(name);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) {
    fail(name);
    return false;
  }
  if (options_.verbose) std::fprintf(stderr, "mokview: wrote %s\n", name.c_str());
  return true;
}

bool FileSink::put_page(const PageImage& page) {
  ++pages_;
  switch (options_.format) {
    case Format::kPdf:
      if (writer_ == nullptr && !open_pdf()) return false;
      errno = 0;
      if (!writer_->add_page(page)) {
        fail(options_.output);
        return false;
      }
      return true;
    case Format::kPng:
      return write_file(page_file_name(options_.output, Format::kPng, pages_),
                        encode_png(page, options_.dpi_x, options_.dpi_y));
    case Format::kPbm:
      return write_file(
          options_.output == "-" ? "-" : page_file_name(options_.output, Format::kPbm, pages_),
          encode_pbm(page));
  }
  return false;
}

bool FileSink::finish() {
  if (!error_.empty()) return false;
  if (writer_ != nullptr) {
    errno = 0;
    bool ok = writer_->finish();
    if (pdf_ != stdout) {
      ok = std::fclose(pdf_) == 0 && ok;
    } else {
      ok = std::fflush(stdout) == 0 && ok;
    }
    pdf_ = nullptr;
    if (!ok) {
      fail(options_.output);
      return false;
    }
    if (options_.verbose && options_.output != "-") {
      std::fprintf(stderr, "mokview: wrote %s (%ld pages)\n", options_.output.c_str(), pages_);
    }
  } else if (options_.output == "-" && std::fflush(stdout) != 0) {
    fail("-");
    return false;
  }
  return true;
}

void FileSink::discard() {
  if (pdf_ != nullptr && pdf_ != stdout) std::fclose(pdf_);
  pdf_ = nullptr;
  for (const std::string& name : written_) unlink(name.c_str());
  written_.clear();
}

}  // namespace mokview
