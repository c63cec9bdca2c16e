/*
 * Encodes each sheet into a reused buffer and sends the bytes either to a spool or to the output
 * file, a choice fixed at construction. put_page() runs once a sheet; finish() then copies any
 * spool to the output and commits it. discard() gives up whatever is still open and also runs from
 * the destructor. The first error is the one kept, and it makes finish() refuse.
 */
#include "tools/mokview/thermal_sink.h"

#include <cerrno>
#include <cstring>

#include "tools/mokview/output_names.h"
#include "tools/mokview/thermal_sheet.h"

namespace mokview {

LabelSink::LabelSink(const Options& options)
    : options_(options), encoder_(options.label), in_place_(sheets_in_one_stream(options)) {}

LabelSink::~LabelSink() {
  discard();
}

void LabelSink::fail(const std::string& message) {
  if (error_.empty()) error_ = message;
}

bool LabelSink::write(const std::string& bytes) {
  if (in_place_) {
    // The spool is made at the first label, so a run without labels has none and finish() leaves
    // the output unopened.
    if (spool_ == nullptr && (spool_ = std::tmpfile()) == nullptr) {
      fail(std::string("cannot make a temporary file: ") + std::strerror(errno));
      return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), spool_) != bytes.size()) {
      fail(std::string("cannot write a temporary file: ") + std::strerror(errno));
      return false;
    }
    return true;
  }
  if (!file_open_) {
    if (!file_.open(options_.output)) {
      fail(file_.error());
      return false;
    }
    file_open_ = true;
  }
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.stream()) != bytes.size()) {
    file_.fail();
    fail(file_.error());
    return false;
  }
  return true;
}

bool LabelSink::put_page(const render::PageImage& sheet) {
  ++pages_;
  const InkExtent ink = ink_extent(sheet);
  if (ink.right > 0) any_ink_ = true;
  const RasterView area = label_area(sheet, ink, options_.stock_given);
  // encode() appends, so the previous label has to go first.
  label_.clear();
  if (!encoder_.encode(area, label_)) {
    misfit_ = true;
    fail("page " + std::to_string(pages_) + " does not fit the label: " + encoder_.misfit_text());
    return false;
  }
  return write(label_);
}

bool LabelSink::finish() {
  // After a failed sheet, the labels already spooled are not copied to the output.
  if (!error_.empty()) return false;
  if (in_place_ && spool_ != nullptr) {
    // The labels are all in: now they go to the printer.
    if (!file_.open(options_.output)) {
      fail(file_.error());
      return false;
    }
    file_open_ = true;
    std::rewind(spool_);
    char buffer[65536];
    size_t n;
    // Cleared so that the read error reported below does not show an errno left by an earlier
    // call.
    errno = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, spool_)) > 0) {
      if (std::fwrite(buffer, 1, n, file_.stream()) != n) {
        file_.fail();
        break;
      }
    }
    if (std::ferror(spool_)) {
      fail(std::string("cannot read a temporary file: ") + std::strerror(errno));
      return false;
    }
  }
  // On failure file_open_ stays true, so that discard() still abandons the file.
  if (file_open_ && !file_.commit()) {
    fail(file_.error());
    return false;
  }
  file_open_ = false;
  if (spool_ != nullptr) {
    std::fclose(spool_);
    spool_ = nullptr;
  }
  if (options_.verbose && !options_.quiet && options_.output != "-") {
    std::fprintf(stderr, "mokview: wrote %s (%ld labels)\n", options_.output.c_str(), pages_);
  }
  return true;
}

// Resets both the flag and the spool pointer, so a second call, such as the destructor's, does
// nothing.
void LabelSink::discard() {
  if (file_open_) file_.abandon();
  file_open_ = false;
  if (spool_ != nullptr) std::fclose(spool_);
  spool_ = nullptr;
}

}  // namespace mokview
