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

// Reads the arguments after the program name (getopt_long, GNU style: options and the file in
// any order, "--" ends the options, long names whole, never abbreviated); on a usage error
// *message tells why. Not for two threads at once (getopt's state is global).
Action parse_options(const std::vector<std::string>& args, Options* options, std::string* message);

// The sheet size in dots.
int page_width_dots(const Options& options);
int page_height_dots(const Options& options);

// The text of --help and of --version, each ending with a line end.
extern const char kUsage[];
extern const char kVersion[];

}  // namespace mokview
