#include "tools/mokview/options.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/mokview/option_values.h"
#include "tools/mokview/output_names.h"
#include "tools/mokview/thermal_label.h"

namespace mokview {

namespace {

constexpr int kMinDots = 32;  // per side of a sheet
constexpr int kMaxDots = 30000;
constexpr double kMaxLabelMm = 1000;  // a side of a label, or its offset

// Every option: its long name, its letter (0 for none) and whether it takes a value.
enum class Id {
  kOutput,
  kFormat,
  kResolution,
  kPageSize,
  kPaper,
  kFont,
  kNoText,
  kMaxPages,
  kQuiet,
  kVerbose,
  kVerify,
  kHelp,
  kVersion,
  kDpi,
  kLabel,
  kGap,
  kDarkness,
  kSpeed,
  kOffset,
  kCopies,
  kNoCut
};
struct OptionEntry {
  const char* name;
  char letter;
  bool takes_value;
  Id id;
};
constexpr OptionEntry kOptionTable[] = {
    {"output", 'o', true, Id::kOutput},
    {"format", 'f', true, Id::kFormat},
    {"resolution", 'r', true, Id::kResolution},
    {"page-size", 's', true, Id::kPageSize},
    {"paper", 0, true, Id::kPaper},
    {"font", 0, true, Id::kFont},
    {"no-text", 0, false, Id::kNoText},
    {"max-pages", 0, true, Id::kMaxPages},
    {"quiet", 'q', false, Id::kQuiet},
    {"verbose", 'v', false, Id::kVerbose},
    {"verify", 0, false, Id::kVerify},
    {"help", 'h', false, Id::kHelp},
    {"version", 'V', false, Id::kVersion},
    {"dpi", 0, true, Id::kDpi},
    {"label", 0, true, Id::kLabel},
    {"gap", 0, true, Id::kGap},
    {"darkness", 0, true, Id::kDarkness},
    {"speed", 0, true, Id::kSpeed},
    {"offset", 0, true, Id::kOffset},
    {"copies", 0, true, Id::kCopies},
    {"no-cut", 0, false, Id::kNoCut},
};
constexpr int kOptionCount = static_cast<int>(sizeof kOptionTable / sizeof kOptionTable[0]);

// getopt_long's answers for a long name: above every byte value, two per option (its name,
// then its letter written as a long name: "--o" is "-o"), so that they never meet a letter.
constexpr int kLongBase = 256;

// The option a name written after "--" means, taken whole: a long name or a letter.
const OptionEntry* option_named(const std::string& name) {
  for (const OptionEntry& entry : kOptionTable) {
    if (name == entry.name || (entry.letter != 0 && name.size() == 1 && name[0] == entry.letter)) {
      return &entry;
    }
  }
  return nullptr;
}

// The getopt_long tables of kOptionTable: "-:" first (files in order as argument 1, a missing value
// as ':'), then the letters.
struct Tables {
  std::string letters = "-:";
  std::vector<option> longs;
  std::vector<std::string> letter_names;  // the one-letter long names, kept alive
  Tables() {
    letter_names.reserve(kOptionCount);
    for (int i = 0; i < kOptionCount; ++i) {
      const OptionEntry& entry = kOptionTable[i];
      const int has_arg = entry.takes_value ? required_argument : no_argument;
      longs.push_back({entry.name, has_arg, nullptr, kLongBase + 2 * i});
      if (entry.letter == 0) continue;
      letters += entry.letter;
      if (entry.takes_value) letters += ':';
      letter_names.emplace_back(1, entry.letter);
      longs.push_back({letter_names.back().c_str(), has_arg, nullptr, kLongBase + 2 * i + 1});
    }
    longs.push_back({nullptr, 0, nullptr, 0});
  }
};

// The name of a long option as written: "--name" or "--name=value".
std::string long_name(const std::string& word) {
  const size_t eq = word.find('=');
  return word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
}

// What is wrong with a long option as written ("--name" or "--name=value"), read as a whole
// name: a value it needs is missing, it has a value it does not take, or it is unknown.
std::string long_option_mistake(const std::string& word) {
  const size_t eq = word.find('=');
  const std::string name = long_name(word);
  const OptionEntry* entry = option_named(name);
  if (entry != nullptr && entry->takes_value && eq == std::string::npos) {
    return "option '" + word + "' needs a value";
  }
  if (eq != std::string::npos) return "option '--" + name + "' takes no value";
  return "unknown option '" + word + "'";
}

// The letters that let a group go on: flags other than -h and -V, which end the reading.
constexpr char kGroupFlags[] = "qv";

// What is wrong with a group of letters ("-qz", "-qo"): the first letter after the flags is
// unknown, told with the rest of the group, or it is the last and needs a value.
std::string letter_mistake(const std::string& word, bool missing_value) {
  const size_t at = std::min(word.find_first_not_of(kGroupFlags, 1), word.size());
  const std::string rest = word.substr(at);
  if (missing_value) return "option '-" + rest + "' needs a value";
  return "unknown option '-" + rest + "'";
}

// Each option's value taken into *o; false with *message when it is not one.
bool take_format(const std::string& value, Options* o, std::string* message) {
  if (const std::optional<ThermalLanguage> language = language_named(value)) {
    o->labels = true;
    o->label.language = *language;
    o->format_given = true;
    return true;
  }
  o->labels = false;
  if (!read_format(value, &o->format)) {
    *message = "unknown format '" + value + "' (pdf, png or pbm)";
    return false;
  }
  o->format_given = true;
  return true;
}

bool take_resolution(const std::string& value, Options* o, std::string* message) {
  o->resolution_given = true;
  if (!read_pair(value, true, &o->dpi_x, &o->dpi_y) || o->dpi_x < 1 || o->dpi_y < 1 ||
      o->dpi_x > 2400 || o->dpi_y > 2400) {
    *message = "bad resolution '" + value + "' (dots per inch, such as 160x120)";
    return false;
  }
  return true;
}

bool take_page_size(const std::string& value, Options* o, std::string* message) {
  if (!read_pair(value, false, &o->page_width_mm, &o->page_height_mm) || o->page_width_mm <= 0 ||
      o->page_height_mm <= 0) {
    *message = "bad page size '" + value + "' (millimetres, such as 210x297)";
    return false;
  }
  return true;
}

bool take_paper(const std::string& value, Options* o, std::string* message) {
  const std::string paper = lower_ascii(value);
  if (paper == "a4") {
    o->paper = PaperChoice::kA4;
  } else if (paper == "letter") {
    o->paper = PaperChoice::kLetter;
  } else {
    *message = "unknown paper '" + value + "' (a4 or letter)";
    return false;
  }
  return true;
}

bool take_max_pages(const std::string& value, Options* o, std::string* message) {
  long n = 0;
  if (!read_integer(value, &n) || n < 0) {
    *message = "bad page count '" + value + "'";
    return false;
  }
  o->max_pages = n;
  o->max_pages_given = true;
  return true;
}

bool take_dpi(const std::string& value, Options* o, std::string* message) {
  long n = 0;
  if (!read_integer(value, &n) || (n != 203 && n != 300 && n != 600)) {
    *message = "bad dpi '" + value + "' (203, 300 or 600)";
    return false;
  }
  o->label.dpi = static_cast<int>(n);
  o->dpi_given = true;
  return true;
}

bool take_label(const std::string& value, Options* o, std::string* message) {
  double w = 0, h = 0;
  if (!read_pair(value, false, &w, &h) || w <= 0 || h <= 0 || w > kMaxLabelMm || h > kMaxLabelMm) {
    *message = "bad label size '" + value + "' (millimetres, such as 50x30)";
    return false;
  }
  o->label.width_mm = w;
  o->label.height_mm = h;
  o->stock_given = true;
  return true;
}

bool take_gap(const std::string& value, Options* o, std::string* message) {
  double mm = 0;
  if (!read_decimal(value, &mm) || mm < 0) {
    *message = "bad gap '" + value + "' (millimetres, 0 or more)";
    return false;
  }
  o->label.gap_mm = mm;
  o->gap_given = true;
  return true;
}

bool take_offset(const std::string& value, Options* o, std::string* message) {
  const size_t comma = value.find(',');
  double x = 0, y = 0;
  if (comma == std::string::npos || !read_decimal(value.substr(0, comma), &x) ||
      !read_decimal(value.substr(comma + 1), &y) || x < 0 || y < 0 || x > kMaxLabelMm ||
      y > kMaxLabelMm) {
    *message = "bad offset '" + value + "' (millimetres X,Y, each 0 or more)";
    return false;
  }
  o->label.offset_x_mm = x;
  o->label.offset_y_mm = y;
  o->offset_given = true;
  return true;
}

// --darkness, --speed and --copies: a whole number, checked against the language later.
bool take_setting(const char* name, const std::string& value, std::optional<long>* setting,
                  std::string* message) {
  long n = 0;
  if (!read_integer(value, &n)) {
    *message = "bad " + std::string(name) + " '" + value + "' (a whole number)";
    return false;
  }
  *setting = n;
  return true;
}

// Applies one option: kRun to read on, kHelp or kVersion to stop there, kUsageError with
// *message.
Action apply(Id id, const std::string& value, Options* o, std::string* message) {
  bool ok = true;
  switch (id) {
    case Id::kHelp:
      return Action::kHelp;
    case Id::kVersion:
      return Action::kVersion;
    case Id::kOutput:
      o->output = value;
      break;
    case Id::kFormat:
      ok = take_format(value, o, message);
      break;
    case Id::kResolution:
      ok = take_resolution(value, o, message);
      break;
    case Id::kPageSize:
      ok = take_page_size(value, o, message);
      break;
    case Id::kPaper:
      ok = take_paper(value, o, message);
      break;
    case Id::kFont:
      o->font = value;
      break;
    case Id::kNoText:
      o->draw_text = false;
      break;
    case Id::kMaxPages:
      ok = take_max_pages(value, o, message);
      break;
    case Id::kQuiet:
      o->quiet = true;
      break;
    case Id::kVerbose:
      o->verbose = true;
      break;
    case Id::kVerify:
      o->verify = true;
      break;
    case Id::kDpi:
      ok = take_dpi(value, o, message);
      break;
    case Id::kLabel:
      ok = take_label(value, o, message);
      break;
    case Id::kGap:
      ok = take_gap(value, o, message);
      break;
    case Id::kDarkness:
      ok = take_setting("darkness", value, &o->darkness, message);
      break;
    case Id::kSpeed:
      ok = take_setting("speed", value, &o->speed, message);
      break;
    case Id::kOffset:
      ok = take_offset(value, o, message);
      break;
    case Id::kCopies:
      ok = take_setting("copies", value, &o->copies, message);
      break;
    case Id::kNoCut:
      o->no_cut = true;
      break;
  }
  return ok ? Action::kRun : Action::kUsageError;
}

// "--darkness=31 is outside zpl's range (0 to 30)", or what the language lacks.
bool check_setting(ThermalLanguage language, LabelSetting setting, const char* option,
                   const char* what, const std::optional<long>& value, std::string* message) {
  if (!value) return true;
  const std::string name = language_name(language);
  if (!language_has(language, setting)) {
    *message = name + " has no " + what + " (" + option + ")";
    return false;
  }
  if (!setting_in_range(language, setting, *value)) {
    *message = std::string(option) + "=" + std::to_string(*value) + " is outside " + name +
               "'s range (" + setting_range_text(language, setting) + ")";
    return false;
  }
  return true;
}

// The label options against the format and its language; their values go into o->label.
bool check_label_options(Options* o, std::string* message) {
  const struct {
    bool given;
    const char* option;
  } label_options[] = {
      {o->dpi_given, "--dpi"},
      {o->stock_given, "--label"},
      {o->gap_given, "--gap"},
      {o->darkness.has_value(), "--darkness"},
      {o->speed.has_value(), "--speed"},
      {o->offset_given, "--offset"},
      {o->copies.has_value(), "--copies"},
      {o->no_cut, "--no-cut"},
  };
  if (!o->labels) {
    for (const auto& option : label_options) {
      if (option.given) {
        *message =
            std::string(option.option) + " is for label printers (-f zpl, tspl, epl or escpos)";
        return false;
      }
    }
    return true;
  }
  const ThermalLanguage language = o->label.language;
  const std::string name = language_name(language);
  if (o->resolution_given) {
    *message = "--resolution is for pdf, png and pbm; label printers take --dpi";
    return false;
  }
  if (o->paper != PaperChoice::kSheet) {
    *message = "--paper is for PDF output";
    return false;
  }
  if (!dpi_supported(language, o->label.dpi)) {
    *message = name + " printers have no " + std::to_string(o->label.dpi) + " dpi head";
    return false;
  }
  if (o->gap_given) {
    if (!language_has(language, LabelSetting::kGap)) {
      *message = name + " has no gap setting (--gap)";
      return false;
    }
    if (!gap_in_range(language, o->label.gap_mm, o->label.dpi)) {
      char value[32];
      std::snprintf(value, sizeof value, "%g", o->label.gap_mm);
      *message = "--gap=" + std::string(value) + " is outside " + name + "'s range at " +
                 std::to_string(o->label.dpi) + " dpi (" + gap_range_text(language, o->label.dpi) +
                 ")";
      return false;
    }
  }
  if (!check_setting(language, LabelSetting::kDarkness, "--darkness", "darkness setting",
                     o->darkness, message) ||
      !check_setting(language, LabelSetting::kSpeed, "--speed", "speed setting", o->speed,
                     message) ||
      !check_setting(language, LabelSetting::kCopies, "--copies", "copy count", o->copies,
                     message)) {
    return false;
  }
  if (o->no_cut && language != ThermalLanguage::kEscPos) {
    *message = "--no-cut is for escpos";
    return false;
  }
  if (o->darkness) o->label.darkness = static_cast<int>(*o->darkness);
  if (o->speed) o->label.speed = static_cast<int>(*o->speed);
  if (o->copies) o->label.copies = static_cast<int>(*o->copies);
  if (o->no_cut) o->label.escpos_end = EscPosEnd::kFormFeed;
  // Labels go to one stream however many there are.
  if (!o->max_pages_given) o->max_pages = 0;
  return true;
}

// The checks of the whole line once every option is read, in this order.
Action check_whole_line(const std::vector<std::string>& files, Options* o, std::string* message) {
  if (files.empty() && !o->labels) {
    *message = "no input file";
    return Action::kUsageError;
  }
  if (files.size() > 1) {
    *message = "one input file only ('" + files[1] + "' is one too many)";
    return Action::kUsageError;
  }
  // Labels are read from standard input and written to standard output when not named.
  o->input = files.empty() ? "-" : files[0];
  const int w = page_width_dots(*o);
  const int h = page_height_dots(*o);
  if (w < kMinDots || h < kMinDots || w > kMaxDots || h > kMaxDots) {
    *message = "the sheet would be " + std::to_string(w) + "x" + std::to_string(h) +
               " dots; each side must be 32 to 30000";
    return Action::kUsageError;
  }
  if (!check_label_options(o, message)) return Action::kUsageError;
  if (o->labels) {
    if (o->output.empty()) o->output.push_back('-');  // g++ 12 warns of = "-" (-Wrestrict)
    return Action::kRun;
  }
  if (!o->format_given && !o->output.empty()) format_of_name(o->output, &o->format);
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

// One answer of getopt_long other than a file or the end: `c` for the option that `word` (the
// word it was read from) holds, `index` its entry in the long table.
Action read_option(const Tables& tables, int c, int index, const std::string& word, Options* o,
                   std::string* message) {
  const bool mistake = c == '?' || c == ':';
  const std::string value = optarg != nullptr && !mistake ? optarg : "";
  if (c >= kLongBase || (mistake && (optopt == 0 || optopt >= kLongBase))) {
    // getopt_long also takes abbreviations; only whole names are options here.
    if (mistake || long_name(word) != tables.longs[static_cast<size_t>(index)].name) {
      *message = long_option_mistake(word);
      return Action::kUsageError;
    }
    return apply(kOptionTable[(c - kLongBase) / 2].id, value, o, message);
  }
  const OptionEntry* entry = nullptr;
  for (const OptionEntry& s : kOptionTable) {
    if (s.letter != 0 && s.letter == c) entry = &s;
  }
  if (mistake || entry == nullptr) {
    *message = letter_mistake(word, c == ':');
    return Action::kUsageError;
  }
  return apply(entry->id, value, o, message);
}

}  // namespace

// getopt_long reads the words in order ("-" first in its letters): each file as it comes,
// options after files too, whatever POSIXLY_CORRECT says; "--" ends the options.
Action parse_options(const std::vector<std::string>& arguments, Options* o, std::string* message) {
  static const Tables tables;
  // A writable argv with the program's name first.
  std::vector<std::string> words(1, "mokview");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  std::vector<std::string> files;
  opterr = 0;
  optind = 0;  // a fresh scan (glibc), whatever an earlier call left
  for (;;) {
    // The word this call reads: a group of letters takes several calls, a word one or two.
    const size_t at = static_cast<size_t>(std::max(optind, 1));
    int index = -1;
    const int c =
        getopt_long(argc, argv.data(), tables.letters.c_str(), tables.longs.data(), &index);
    if (c == -1) break;
    if (c == 1) {
      files.emplace_back(optarg);
      continue;
    }
    const Action action = read_option(tables, c, index, words[at], o, message);
    if (action != Action::kRun) return action;
  }
  for (int i = optind; i < argc; ++i) files.push_back(words[static_cast<size_t>(i)]);
  return check_whole_line(files, o, message);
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

}  // namespace mokview
