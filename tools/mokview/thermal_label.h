// One label for a thermal label printer: the settings a label carries, each language's range for
// them, where the image lies on the stock, and the commands of one label in ZPL II, TSPL, EPL2
// or ESC/POS, each drawing the whole label as one raster image in its graphics command.
#pragma once
#include <optional>
#include <string>

#include "tools/mokview/thermal_raster.h"

namespace mokview {

enum class ThermalLanguage { kZpl, kTspl, kEpl, kEscPos };

// The settings a label can carry beyond its size; each language takes its own subset.
enum class LabelSetting { kGap, kDarkness, kSpeed, kOffset, kCopies };

// How ZPL's ^GFA carries the image: two hexadecimal digits a byte, or Zebra's ASCII compression
// (repeat counts, "," and "!" to fill a row, ":" to repeat the previous row).
enum class ZplData { kHex, kCompressed };

// How an ESC/POS label ends after its feed: a cut (GS V) or a form feed to the next label (FF).
enum class EscPosEnd { kCut, kFormFeed };

struct LabelSettings {
  ThermalLanguage language = ThermalLanguage::kZpl;
  int dpi = 203;
  // The stock in millimetres; 0 takes the image's own size (with its offset).
  double width_mm = 0;
  double height_mm = 0;
  double gap_mm = 3;            // between labels; see language_has(kGap)
  std::optional<int> darkness;  // the language's own scale; unset leaves the printer's
  std::optional<int> speed;     // the language's own scale; unset leaves the printer's
  double offset_x_mm = 0;       // the image's place on the stock, 0 or more
  double offset_y_mm = 0;
  int copies = 1;  // the language's own copy count
  ZplData zpl_data = ZplData::kCompressed;
  EscPosEnd escpos_end = EscPosEnd::kCut;
};

// The language's name as the command line spells it: "zpl", "tspl", "epl", "escpos"; nullopt
// for anything else.
std::optional<ThermalLanguage> language_named(const std::string& name);
const char* language_name(ThermalLanguage language);

// Whether the language has a command for the setting (a language without one cannot take it).
bool language_has(ThermalLanguage language, LabelSetting setting);
// Whether an integer setting (darkness, speed, copies) is within the language's own range; false
// where the language lacks the setting.
bool setting_in_range(ThermalLanguage language, LabelSetting setting, long value);
// The range of an integer setting as "LOW to HIGH" for messages; "" where the language lacks it.
std::string setting_range_text(ThermalLanguage language, LabelSetting setting);
// Whether a gap of `mm` millimetres is one the language can set at `dpi`.
bool gap_in_range(ThermalLanguage language, double mm, int dpi);
// Whether the language's printers come in `dpi` (203, 300 or 600 dots per inch).
bool dpi_supported(ThermalLanguage language, int dpi);

// Millimetres as printer dots, rounded to the nearest dot.
int mm_to_dots(double mm, int dpi);

// The stock and the image's place on it, in printer dots.
struct LabelGeometry {
  int width = 0;  // of the stock
  int height = 0;
  int x = 0;  // the image's top left corner on the stock
  int y = 0;
  bool fits = true;  // the image with its offset lies within the stock
};
LabelGeometry label_geometry(const LabelSettings& settings, int image_width, int image_height);

// Appends the commands of one label holding `image` (printer dots, 1 = ink) to `out`. The
// settings must have passed the checks above; an image that does not fit is clipped to the
// stock.
void encode_label(const LabelSettings& settings, const RasterView& image, std::string& out);

}  // namespace mokview
