// The command line of mokview.
#pragma once
#include <string>
#include <vector>

namespace mokview {

enum class Format { kPdf, kPng, kPbm };

// The paper of PDF pages: the sheet's own size, or the sheet fitted on A4 or Letter.
enum class PaperChoice { kSheet, kA4, kLetter };

struct Options {
  std::string input;   // "-" is standard input
  std::string output;  // "" derives it from the input's name; "-" is standard output
  Format format = Format::kPdf;
  bool format_given = false;
  PaperChoice paper = PaperChoice::kSheet;
  std::string font;  // "" looks in the usual places
  bool draw_text = true;
  double dpi_x = 160;             // dot columns per inch
  double dpi_y = 120;             // dot rows per inch
  double page_width_mm = 345.44;  // 136 character cells of 16 dots at 160 dots per inch
  double page_height_mm = 279.4;  // 11 inches of continuous paper
  long max_pages = 1000;
  bool quiet = false;
  bool verbose = false;
};

enum class Action { kRun, kHelp, kVersion, kUsageError };

// Reads the arguments after the program name; on a usage error *message tells why.
Action parse_options(const std::vector<std::string>& args, Options* options, std::string* message);

// The sheet size in dots.
int page_width_dots(const Options& options);
int page_height_dots(const Options& options);

// The file extension of a format, without the dot.
const char* format_extension(Format format);

// The output name when none is given: the input's file name, its extension replaced.
std::string default_output(const std::string& input, Format format);

// The file of sheet `page` (from 1) of PNG or PBM output: "-N" before the extension, which is
// added when missing ("sheet.png" -> "sheet-2.png", "sheet" -> "sheet-2.png").
std::string page_file_name(const std::string& output, Format format, long page);

// Whether every sheet goes into the one output, one after another: standard output, or a
// device or pipe named by the output (only PDF and PBM can be written so).
bool sheets_in_one_stream(const Options& options);

extern const char kUsage[];
extern const char kVersion[];

}  // namespace mokview
