// What one thermal label carries: the language, the dpi, the stock and the settings, and where
// the image lies on the stock.
#pragma once
#include <cmath>
#include <optional>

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

// Millimetres as printer dots, rounded to the nearest dot.
inline int mm_to_dots(double mm, int dpi) {
  return static_cast<int>(std::lround(mm * dpi / 25.4));
}

// The stock and the image's place on it, in printer dots.
struct LabelGeometry {
  int width = 0;  // of the stock
  int height = 0;
  int x = 0;  // the image's top left corner on the stock
  int y = 0;
  bool fits = true;  // the image with its offset lies within the stock
};

}  // namespace mokview
