/*
 * Turns the command line into a checked Options and works out sheet sizes and file names from it.
 * parse_options first collects the values in one pass over the arguments, then checks what depends
 * on several of them, since options may come in any order. Sizes in dots are computed on demand
 * from millimetres and dots per inch, so they follow whatever the fields hold. The naming
 * functions expect the final format; default_output gives a base name when none was set, and
 * page_file_name derives each sheet's name from the output name.
 */
#include "tools/mokview/options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mokview {

const char kUsage[] =
    "Usage: mokview [OPTION]... FILE\n"
    "Render a print-port file of the label printing system (default printer codes) as the\n"
    "16-dot dot-matrix printer would print it: one PDF of all sheets, or one PNG or PBM\n"
    "file per sheet. FILE - reads standard input. A form feed ends a sheet.\n"
    "\n"
    "  -o, --output=NAME        output file (default: FILE's name with .pdf, .png or .pbm);\n"
    "                           PNG and PBM sheets are NAME-1.png, NAME-2.png, ...;\n"
    "                           - writes a PDF, or all PBM sheets, to standard output\n"
    "                           (so does a device or pipe); a file is replaced only when\n"
    "                           it is complete, and kept as it was when writing fails\n"
    "  -f, --format=FORMAT      pdf, png or pbm (default: from NAME's extension, else pdf)\n"
    "  -r, --resolution=HxV     dots per inch across and down (default 160x120); one\n"
    "                           number sets both\n"
    "  -s, --page-size=WxH      sheet size in millimetres (default 345.44x279.4: 136\n"
    "                           columns wide, 11 inches long)\n"
    "      --paper=PAPER        PDF pages of a4 or letter paper instead of the sheet's\n"
    "                           size: the sheet keeps its real size at the paper's top\n"
    "                           left corner, scaled down (aspect kept) only when it is\n"
    "                           larger; the paper is turned when that scales it less\n"
    "      --font=FILE          16-dot glyphs in .hex or .hex.gz form (default: GNU Unifont\n"
    "                           from /usr/share/unifont; boxes when none is found)\n"
    "      --no-text            draw graphics only; text moves the head but leaves no ink\n"
    "      --max-pages=N        stop after N sheets (default 1000; 0: no limit)\n"
    "  -q, --quiet              no warnings or messages; errors are still reported\n"
    "  -v, --verbose            name each file written\n"
    "  -h, --help               show this help and exit\n"
    "  -V, --version            show the version and exit\n"
    "\n"
    "Text cells are 16 dots wide (double-byte characters two cells), glyphs 16 dots high;\n"
    "glyph dots are drawn two dots wide (8x16 glyphs fill a cell; narrower glyphs are\n"
    "centred). ESC T counts dot rows; graphics bands are 16 rows.\n"
    "Unknown codes are skipped and counted on standard error.\n"
    "\n"
    "Print a job on any printer, e.g. through CUPS:\n"
    "  MOK_PRINTER='|mokview -q --paper=a4 -o - - | lp -d office'\n"
    "\n"
    "Exit status: 0 when the sheets were written (warnings included), 1 when the input or\n"
    "the font could not be read, nothing was printed, or the output could not be written,\n"
    "2 on a usage error.\n";

const char kVersion[] = "mokview 1.0\n";

namespace {

// Accepts the text only as a whole: 160dpi stops strtod at the d and is refused. Overflow shows in
// errno, and inf or nan fails isfinite, so the range checks in parse_options compare real numbers.
// *value is set on success only.
bool parse_double(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// "AxB" or, when one is allowed, "A" for both.
bool parse_pair(const std::string& text, bool single_allowed, double* a, double* b) {
  // 160x120 splits into 160 and 120. The split comes before the number parsing, so an x is always
  // the separator and never part of a hex number.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) {
    if (!single_allowed || !parse_double(text, a)) return false;
    *b = *a;
    return true;
  }
  // *a may already be changed when the second half is bad; parse_options gives up with a usage
  // error in that case.
  return parse_double(text.substr(0, x), a) && parse_double(text.substr(x + 1), b);
}

bool parse_format(const std::string& text, Format* format) {
  if (text == "pdf") {
    *format = Format::kPdf;
  } else if (text == "png") {
    *format = Format::kPng;
  } else if (text == "pbm" || text == "pnm") {
    *format = Format::kPbm;
  } else {
    return false;
  }
  return true;
}

bool ends_with(const std::string& s, const std::string& tail) {
  // The size test must come first: for a name shorter than the tail the subtraction would wrap
  // round and compare would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Changes the ASCII letters only, whatever the locale, and works on its own copy, so the caller's
// text keeps its case.
std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The format named by an output file's extension, if any.
bool format_of_name(const std::string& name, Format* format) {
  // Lower case makes OUT.PDF count as a PDF. With any other extension *format is left as it was,
  // which parse_options relies on to keep the default.
  const std::string n = lower(name);
  if (ends_with(n, ".pdf")) {
    *format = Format::kPdf;
  } else if (ends_with(n, ".png")) {
    *format = Format::kPng;
  } else if (ends_with(n, ".pbm") || ends_with(n, ".pnm")) {
    *format = Format::kPbm;
  } else {
    return false;
  }
  return true;
}

constexpr int kMinDots = 32;  // per side of a sheet
constexpr int kMaxDots = 30000;

}  // namespace

// Options given twice take the last value. *message is set only when the result is kUsageError,
// and *o may then be partly filled in.
Action parse_options(const std::vector<std::string>& arguments, Options* o, std::string* message) {
  // A copy, because bundled flags are split by inserting arguments into the list.
  std::vector<std::string> args(arguments);
  std::vector<std::string> files;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // Copied, not referenced: the insert below may move the strings of args.
    const std::string a = args[i];
    // A lone dash is the name of standard input or output, not an option, and an empty argument
    // also counts as a file. After -- everything does, so names may start with a dash.
    if (options_done || a == "-" || a.empty() || a[0] != '-') {
      files.push_back(a);
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    // The option's name and, when it takes one, its value (attached or the next argument).
    std::string name;
    std::string value;
    bool has_value = false;
    if (a[1] == '-') {
      const size_t eq = a.find('=');
      // For --format=png the equals sign is at 8, so the name is the 6 characters from 2 and the
      // value is png. --font= has a value too, an empty one.
      name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) {
        value = a.substr(eq + 1);
        has_value = true;
      }
    } else {
      name = a.substr(1, 1);
      // Only flags that take no value may be followed by others: -qofile becomes -q and then
      // -ofile, whose value is file. -r160 goes to the next branch with the value 160.
      if (a.size() > 2 && std::string("qvhV").find(a[1]) != std::string::npos) {
        // Flags bundled as in -qv: the rest is read as the next option.
        args.insert(args.begin() + static_cast<long>(i) + 1, "-" + a.substr(2));
      } else if (a.size() > 2) {
        value = a.substr(2);
        has_value = true;
      }
    }
    static const char* const kWithValue[] = {"o",    "output",     "f",    "format",
                                             "r",    "resolution", "s",    "page-size",
                                             "font", "max-pages",  "paper"};
    bool takes_value = false;
    for (const char* v : kWithValue) takes_value = takes_value || name == v;
    if (takes_value && !has_value) {
      if (i + 1 >= args.size()) {
        *message = "option '" + a + "' needs a value";
        return Action::kUsageError;
      }
      // Takes the next argument whatever it looks like, so -o - means standard output, and the
      // extra step of i keeps it from being read again as a file.
      value = args[++i];
    } else if (!takes_value && has_value) {
      *message =
          a[1] == '-' ? "option '--" + name + "' takes no value" : "unknown option '" + a + "'";
      // A short option gets here only when its letter is unknown, as in -x5, since q, v, h and V
      // were split off above; hence the different message.
      return Action::kUsageError;
    }

    // Help and version end the parsing at once: a mistake before them is still reported, one after
    // them is not looked at.
    if (name == "h" || name == "help") return Action::kHelp;
    if (name == "V" || name == "version") return Action::kVersion;
    if (name == "o" || name == "output") {
      o->output = value;
    } else if (name == "f" || name == "format") {
      if (!parse_format(value, &o->format)) {
        *message = "unknown format '" + value + "' (pdf, png or pbm)";
        return Action::kUsageError;
      }
      // Remembered so that the extension of the output name does not override an explicit format.
      o->format_given = true;
    } else if (name == "r" || name == "resolution") {
      // The parse has to succeed before the range is tested. A single number sets both directions:
      // 180 means 180x180.
      if (!parse_pair(value, true, &o->dpi_x, &o->dpi_y) || o->dpi_x < 1 || o->dpi_y < 1 ||
          o->dpi_x > 2400 || o->dpi_y > 2400) {
        *message = "bad resolution '" + value + "' (dots per inch, such as 160x120)";
        return Action::kUsageError;
      }
    } else if (name == "s" || name == "page-size") {
      if (!parse_pair(value, false, &o->page_width_mm, &o->page_height_mm) ||
          o->page_width_mm <= 0 || o->page_height_mm <= 0) {
        *message = "bad page size '" + value + "' (millimetres, such as 210x297)";
        return Action::kUsageError;
      }
    } else if (name == "paper") {
      const std::string paper = lower(value);
      if (paper == "a4") {
        o->paper = PaperChoice::kA4;
      } else if (paper == "letter") {
        o->paper = PaperChoice::kLetter;
      } else {
        *message = "unknown paper '" + value + "' (a4 or letter)";
        return Action::kUsageError;
      }
    } else if (name == "font") {
      o->font = value;
    } else if (name == "no-text") {
      o->draw_text = false;
    } else if (name == "max-pages") {
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(value.c_str(), &end, 10);
      // An empty value needs its own test, since strtol would leave end at the terminator as if
      // all had been read. Numbers too large for a long set errno. 0 passes and means no limit.
      if (value.empty() || *end != '\0' || errno != 0 || n < 0) {
        *message = "bad page count '" + value + "'";
        return Action::kUsageError;
      }
      o->max_pages = n;
    } else if (name == "q" || name == "quiet") {
      o->quiet = true;
    } else if (name == "v" || name == "verbose") {
      o->verbose = true;
    } else {
      *message = "unknown option '" + a + "'";
      return Action::kUsageError;
    }
  }
  if (files.empty()) {
    *message = "no input file";
    return Action::kUsageError;
  }
  if (files.size() > 1) {
    *message = "one input file only ('" + files[1] + "' is one too many)";
    return Action::kUsageError;
  }
  o->input = files[0];
  // Checked after the loop, as -r and -s together decide the size. The defaults give 345.44 / 25.4
  // * 160 = 2176 by 279.4 / 25.4 * 120 = 1320 dots.
  const int w = page_width_dots(*o);
  const int h = page_height_dots(*o);
  // Both limits are themselves allowed.
  if (w < kMinDots || h < kMinDots || w > kMaxDots || h > kMaxDots) {
    *message = "the sheet would be " + std::to_string(w) + "x" + std::to_string(h) +
               " dots; each side must be 32 to 30000";
    return Action::kUsageError;
  }
  // Must precede the checks below, which need the final format: -o out.png with --paper=a4 is
  // refused because of this line. An unknown extension leaves the format unchanged.
  if (!o->format_given && !o->output.empty()) format_of_name(o->output, &o->format);
  // default_output builds a name from the input's name, and standard input has none.
  if (o->output.empty() && o->input == "-") {
    *message = "reading standard input needs an output name (-o)";
    return Action::kUsageError;
  }
  if (o->paper != PaperChoice::kSheet && o->format != Format::kPdf) {
    *message = "--paper is for PDF output";
    return Action::kUsageError;
  }
  if (o->output == "-" && o->format == Format::kPng) {
    *message = "PNG sheets need a file name; use pdf or pbm for standard output";
    return Action::kUsageError;
  }
  return Action::kRun;
}

// True for standard output and for an existing device, pipe or the like, where numbered files make
// no sense. A regular file, a directory or a name that does not exist yet gives false. The file
// system is asked on each call.
bool sheets_in_one_stream(const Options& o) {
  if (o.output == "-") return true;
  struct stat st;
  return !o.output.empty() && stat(o.output.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
         !S_ISDIR(st.st_mode);
}

namespace {
int dots(double mm, double dpi) {
  // Rounds to the nearest dot: 210 mm at 160 dots per inch is 1322.83, plus 0.5 and cut down gives
  // 1323.
  const double d = std::floor(mm / 25.4 * dpi + 0.5);
  // Capped before the cast, because converting a double beyond the range of int is undefined. The
  // page size has no upper limit when parsed, and the capped value is still far above kMaxDots, so
  // parse_options refuses it.
  return d > 1e9 ? 1000000000 : static_cast<int>(d);
}
}  // namespace

int page_width_dots(const Options& o) {
  return dots(o.page_width_mm, o.dpi_x);
}
int page_height_dots(const Options& o) {
  return dots(o.page_height_mm, o.dpi_y);
}

const char* format_extension(Format format) {
  switch (format) {
    case Format::kPng:
      return "png";
    case Format::kPbm:
      return "pbm";
    case Format::kPdf:
      break;
  }
  return "pdf";
}

// Drops the directory, so the output goes to the current one: jobs/label.prn gives label.pdf.
std::string default_output(const std::string& input, Format format) {
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // name.
  std::string name = input.substr(input.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  // A dot in first place belongs to a hidden file's name and is kept: .job becomes .job.pdf.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  // Input names such as jobs/ or .. leave nothing usable; the latter has already been cut to a
  // single dot above.
  if (name.empty() || name == "." || name == "..") name = "mokview";
  return name + "." + format_extension(format);
}

// The number goes before a matching extension and otherwise after the whole name: for PNG sheet 2,
// out.png gives out-2.png, out gives out-2.png and out.pdf gives out.pdf-2.png.
std::string page_file_name(const std::string& output, Format format, long page) {
  const std::string ext = std::string(".") + format_extension(format);
  const std::string number = "-" + std::to_string(page);
  Format named;
  if (format_of_name(output, &named) && named == format) {
    // .pnm also names PBM and is as long as .pbm, so the length of ext fits either. The extension
    // is copied from the output name and keeps its spelling: OUT.PNG gives OUT-1.PNG.
    const size_t dot = output.size() - ext.size();
    return output.substr(0, dot) + number + output.substr(dot);
  }
  return output + number + ext;
}

}  // namespace mokview
