// mokview: renders a print-port file as the 16-dot dot-matrix printer would print it, or as
// labels for a thermal label printer.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/std_descriptors.h"
#include "render/byte_source.h"
#include "render/font.h"
#include "render/glyph_map.h"
#include "render/printer.h"
#include "tools/mokview/options.h"
#include "tools/mokview/output_file.h"
#include "tools/mokview/output_names.h"
#include "tools/mokview/sheet_pipeline.h"
#include "tools/mokview/sinks.h"
#include "tools/mokview/thermal_sink.h"
#include "tools/mokview/verify.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Only warnings obey the quiet option; errors are printed directly to stderr and always appear.
void warn(const mokview::Options& o, const std::string& text) {
  if (!o.quiet) std::fprintf(stderr, "mokview: warning: %s\n", text.c_str());
}

// Called once the printer has run, when its counts are final. None of these conditions changes the
// exit status here.
void report_stream(const mokview::Options& o, const render::PrinterReport& r) {
  if (r.unknown_escapes > 0) {
    warn(o, std::to_string(r.unknown_escapes) + " unknown escape sequence(s) skipped");
  }
  if (r.unknown_controls > 0) {
    warn(o, std::to_string(r.unknown_controls) + " unknown control byte(s) skipped");
  }
  if (r.bad_parameters > 0) {
    warn(o, std::to_string(r.bad_parameters) + " ESC T or ESC I code(s) with a bad number skipped");
  }
  // Input cut off inside graphics gets the message with the column count, and the general one is
  // left out, so one cut gives one warning.
  if (r.missing_columns > 0) {
    warn(o, "the input ends inside graphics data (" + std::to_string(r.missing_columns) +
                " column(s) missing)");
  } else if (r.truncated) {
    warn(o, "the input ends inside an escape sequence");
  }
  if (r.clipped) warn(o, "print beyond the right edge of the sheet was cut (see --page-size)");
  // Only a limit the user asked for is a mere warning; when sheets are written, main() reports the
  // default limit as a failure.
  if (r.page_limit && o.max_pages_given) {
    warn(o, "stopped after " + std::to_string(r.pages) +
                " sheets; the rest of the input was not read (see --max-pages)");
  }
}

// Whether an output would overwrite the input while it is being read.
bool same_file(const std::string& input, const std::string& output) {
  struct stat a, b;
  // "-" stands for a stream, not for a file of that name, so there is no path to compare.
  if (input == "-" || output == "-") return false;
  // Device and inode numbers identify the file itself, so links and different spellings of a path
  // are caught. An output that does not exist yet fails stat and counts as different.
  return stat(input.c_str(), &a) == 0 && stat(output.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The input as messages name it.
std::string input_name(const mokview::Options& o) {
  return o.input == "-" ? "standard input" : o.input;
}

// Prints the stream as labels: a stream that cannot be read, that holds nothing to print or a
// page larger than the stock is refused (exit 2) and leaves no output.
int print_labels(const mokview::Options& options, const render::PrinterSettings& settings,
                 render::GlyphMap* glyphs, std::FILE* in) {
  // The result of run() is not used: the checks below ask the source and the sink what went wrong.
  // Their order decides which message and exit status the user gets, and every refusal discards
  // the output.
  mokview::LabelSink sink(options);
  render::Printer printer(settings, glyphs, &sink);
  render::ByteSource source(in);
  printer.run(source);
  const bool read_failed = source.read_error();
  // stdin was not opened by this program's own fopen, so it is left open.
  if (in != stdin) std::fclose(in);
  report_stream(options, printer.report());
  if (read_failed) {
    std::fprintf(stderr, "mokview: cannot read %s: %s\n", input_name(options).c_str(),
                 std::strerror(source.read_errno()));
    sink.discard();
    return kUsageError;
  }
  // Tested before the general error because both take their text from error(); the other way
  // round, a page too large for the stock would exit with 1 instead of 2.
  if (sink.misfit()) {
    std::fprintf(stderr, "mokview: %s\n", sink.error().c_str());
    sink.discard();
    return kUsageError;
  }
  if (!sink.error().empty()) {
    std::fprintf(stderr, "mokview: %s\n", sink.error().c_str());
    sink.discard();
    return kFailed;
  }
  // Has to come before finish(), so that a blank job is refused rather than completed.
  if (!sink.any_ink()) {
    std::fprintf(stderr, "mokview: %s: nothing to print\n", input_name(options).c_str());
    sink.discard();
    return kUsageError;
  }
  if (!sink.finish()) {
    std::fprintf(stderr, "mokview: %s\n", sink.error().c_str());
    sink.discard();
    return kFailed;
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before any file is opened: POSIX hands out the lowest free descriptor, so with 1 or 2
  // closed a newly opened file could take that number and receive the program's messages.
  reopen_closed_std_descriptors();
  // A standard output that was closed at start is lost: writing "-" then fails.
  if (std_descriptor_was_closed(1)) mokview::set_standard_output_lost();
  mokview::install_output_cleanup();
  mokview::Options options;
  std::string message;
  const std::vector<std::string> args(argv + 1, argv + argc);
  switch (mokview::parse_options(args, &options, &message)) {
    case mokview::Action::kHelp:
      std::fputs(mokview::kUsage, stdout);
      // Text to a full disk or closed pipe may fail only when the buffer is flushed, so the flush
      // decides the exit status.
      return std::fflush(stdout) == 0 ? kOk : kFailed;
    case mokview::Action::kVersion:
      std::fputs(mokview::kVersion, stdout);
      return std::fflush(stdout) == 0 ? kOk : kFailed;
    case mokview::Action::kUsageError:
      std::fprintf(stderr, "mokview: %s\nTry 'mokview --help' for more information.\n",
                   message.c_str());
      return kUsageError;
    case mokview::Action::kRun:
      break;
  }
  // Verification leaves here, before an output name is derived or compared with the input.
  if (options.verify) return mokview::run_verify(options);
  if (options.output.empty()) {
    options.output = mokview::default_output(options.input, options.format);
  }

  const bool one_stream = mokview::sheets_in_one_stream(options);
  // A PNG file holds one image, so several sheets cannot follow one another in a single stream.
  // Label output is exempt because it does not use the sheet format.
  if (one_stream && !options.labels && options.format == mokview::Format::kPng) {
    std::fprintf(stderr,
                 "mokview: PNG sheets need a file name; use pdf or pbm for %s\nTry 'mokview "
                 "--help' for more information.\n",
                 options.output == "-" ? "standard output" : options.output.c_str());
    return kUsageError;
  }
  // PDF, labels and single streams go to the output name as it stands; otherwise sheets get a file
  // each, and the name to compare is that of sheet 1.
  const std::string first = options.labels || options.format == mokview::Format::kPdf || one_stream
                                ? options.output
                                : mokview::page_file_name(options.output, options.format, 1);
  // Checked before any sink exists, since opening the output for writing could empty the input
  // before it is read.
  if (same_file(options.input, first)) {
    std::fprintf(stderr, "mokview: the output %s is the input file\n", first.c_str());
    return kUsageError;
  }

  std::FILE* in = stdin;
  if (options.input != "-") {
    in = std::fopen(options.input.c_str(), "rb");
    if (in == nullptr) {
      std::fprintf(stderr, "mokview: cannot open %s: %s\n", options.input.c_str(),
                   std::strerror(errno));
      // Label jobs use 2 for input that cannot be read, as print_labels() does; sheet jobs use 1.
      return options.labels ? kUsageError : kFailed;
    }
  }

  render::Font font;
  if (options.draw_text) {
    std::string error;
    if (!options.font.empty()) {
      // A font the user named must load. The default font below is optional, and its absence or
      // failure only brings a warning.
      if (!font.load(options.font, &error)) {
        std::fprintf(stderr, "mokview: %s\n", error.c_str());
        return kFailed;
      }
    } else {
      const std::string path = render::find_default_font();
      if (path.empty()) {
        warn(options,
             "no font found in /usr/share/unifont (package unifont); characters are drawn as boxes "
             "(see --font)");
      } else if (!font.load(path, &error)) {
        warn(options, error + "; characters are drawn as boxes");
      }
    }
  }
  // Keeps a pointer to font, so font is declared first and outlives it. With text drawing off the
  // font stays empty, and the map has no glyphs to give.
  render::GlyphMap glyphs(&font);
  // An empty font is left out because its boxes were already explained above, or no text is drawn
  // at all.
  if (!font.empty() && !glyphs.can_convert()) {
    warn(options, "iconv cannot convert CP932 here; characters are drawn as boxes");
  }

  render::PrinterSettings settings;
  settings.page_width = mokview::page_width_dots(options);
  settings.page_height = mokview::page_height_dots(options);
  settings.draw_text = options.draw_text;
  settings.max_pages = options.max_pages;
  // print_labels() takes over the input from here and closes it.
  if (options.labels) return print_labels(options, settings, &glyphs, in);

  mokview::FileSink sink(options, mokview::SheetPipeline::default_threads());
  render::Printer printer(settings, &glyphs, &sink);
  render::ByteSource source(in);
  const bool printed = printer.run(source);
  // Asked before the input is closed, and reported only after the sink has finished.
  const bool read_failed = source.read_error();
  if (in != stdin) std::fclose(in);

  report_stream(options, printer.report());
  // finish() runs only if printing succeeded; either failure leaves its text in the sink and
  // discards the output.
  if (!printed || !sink.finish()) {
    std::fprintf(stderr, "mokview: %s\n", sink.error().c_str());
    sink.discard();
    return kFailed;
  }
  // Unlike a label job, the sheets made before the read error are kept: the sink has finished and
  // is not discarded, but the exit status still tells of the failure.
  if (read_failed) {
    std::fprintf(stderr, "mokview: cannot read %s: %s\n", options.input.c_str(),
                 std::strerror(source.read_errno()));
    return kFailed;
  }
  // The limit that no one asked for leaves the rest of the job unmade: no success.
  if (printer.report().page_limit && !options.max_pages_given) {
    std::fprintf(stderr,
                 "mokview: stopped after %ld sheets; the rest of the input was not read (use "
                 "--max-pages=0 for every sheet)\n",
                 options.max_pages);
    return kFailed;
  }
  // An input without a single sheet is an error too, so a script does not take an empty result for
  // success.
  if (printer.report().pages == 0) {
    std::fprintf(stderr, "mokview: %s: nothing to print\n", options.input.c_str());
    return kFailed;
  }
  return kOk;
}
