// What mokview's command line sets: the output format, the paper and every option's value.
#pragma once
#include <optional>
#include <string>

#include "tools/mokview/thermal_settings.h"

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
  bool max_pages_given = false;
  bool quiet = false;
  bool verbose = false;
  bool verify = false;  // read every symbol back instead of writing sheets

  // -f zpl, tspl, epl or escpos: each sheet one label for a thermal label printer in the
  // language of label.language, with the settings of `label` once the line is checked.
  bool labels = false;
  LabelSettings label;
  // The label options as given, checked against the language once the whole line is read.
  bool resolution_given = false;
  bool dpi_given = false;
  bool stock_given = false;  // --label
  bool gap_given = false;
  bool offset_given = false;
  bool no_cut = false;
  std::optional<long> darkness;
  std::optional<long> speed;
  std::optional<long> copies;
};

}  // namespace mokview
