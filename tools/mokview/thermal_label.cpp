#include "tools/mokview/thermal_label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/mokview/thermal_languages.h"

namespace mokview {
namespace {

struct Range {
  long low;
  long high;
};
constexpr Range kNone{1, 0};

// The integer ranges, from each language's command reference:
//   ZPL II   ~SD## darkness 00 to 30; ^PRp print speed 1 to 14 (inches per second);
//            ^PQq total quantity 1 to 99,999,999.
//   TSPL     DENSITY n 0 to 15; SPEED n in inches per second, 1 to 14 across the models;
//            PRINT m,n copies of each label n 1 to 999,999,999.
//   EPL2     D p1 density 0 to 15; S p1 speed select 1 to 6 across the models;
//            P p1,p2 copies of each label p2 1 to 65535.
//   ESC/POS  GS ( K <Function 49> print density -6 to +6 (m 250 to 255, 0 to 6);
//            GS ( K <Function 50> print speed 1 to 9; no copy count.
Range range_of(ThermalLanguage language, LabelSetting setting) {
  switch (setting) {
    case LabelSetting::kDarkness:
      switch (language) {
        case ThermalLanguage::kZpl:
          return {0, 30};
        case ThermalLanguage::kTspl:
          return {0, 15};
        case ThermalLanguage::kEpl:
          return {0, 15};
        case ThermalLanguage::kEscPos:
          return {-6, 6};
      }
      break;
    case LabelSetting::kSpeed:
      switch (language) {
        case ThermalLanguage::kZpl:
          return {1, 14};
        case ThermalLanguage::kTspl:
          return {1, 14};
        case ThermalLanguage::kEpl:
          return {1, 6};
        case ThermalLanguage::kEscPos:
          return {1, 9};
      }
      break;
    case LabelSetting::kCopies:
      switch (language) {
        case ThermalLanguage::kZpl:
          return {1, 99999999};
        case ThermalLanguage::kTspl:
          return {1, 999999999};
        case ThermalLanguage::kEpl:
          return {1, 65535};
        case ThermalLanguage::kEscPos:
          return kNone;
      }
      break;
    case LabelSetting::kGap:
    case LabelSetting::kOffset:
      break;
  }
  return kNone;
}

}  // namespace

std::optional<ThermalLanguage> language_named(const std::string& name) {
  if (name == "zpl") return ThermalLanguage::kZpl;
  if (name == "tspl") return ThermalLanguage::kTspl;
  if (name == "epl") return ThermalLanguage::kEpl;
  if (name == "escpos") return ThermalLanguage::kEscPos;
  return std::nullopt;
}

const char* language_name(ThermalLanguage language) {
  switch (language) {
    case ThermalLanguage::kZpl:
      return "zpl";
    case ThermalLanguage::kTspl:
      return "tspl";
    case ThermalLanguage::kEpl:
      return "epl";
    case ThermalLanguage::kEscPos:
      return "escpos";
  }
  return "";
}

bool language_has(ThermalLanguage language, LabelSetting setting) {
  switch (setting) {
    case LabelSetting::kGap:
      // ZPL senses the gap itself (^LL is the label without it); ESC/POS feeds to the label's
      // end and cuts or form-feeds.
      return language == ThermalLanguage::kTspl || language == ThermalLanguage::kEpl;
    case LabelSetting::kOffset:
      return true;  // every language places its image at a position of its own
    case LabelSetting::kDarkness:
    case LabelSetting::kSpeed:
    case LabelSetting::kCopies: {
      const Range r = range_of(language, setting);
      return r.low <= r.high;
    }
  }
  return false;
}

bool setting_in_range(ThermalLanguage language, LabelSetting setting, long value) {
  const Range r = range_of(language, setting);
  return r.low <= value && value <= r.high;
}

std::string setting_range_text(ThermalLanguage language, LabelSetting setting) {
  const Range r = range_of(language, setting);
  if (r.low > r.high) return "";
  return std::to_string(r.low) + " to " + std::to_string(r.high);
}

namespace {

// TSPL's GAP m mm: 0 <= m <= 25.4 mm; 0 is continuous stock.
constexpr double kTsplMaxGapMm = 25.4;
// EPL2's Q p1,p2: p2 the gap, 16 to 240 dots at 203 dpi, 18 to 240 at 300; 0 is continuous.
int epl_min_gap_dots(int dpi) {
  return dpi >= 300 ? 18 : 16;
}
constexpr int kEplMaxGapDots = 240;

}  // namespace

bool gap_in_range(ThermalLanguage language, double mm, int dpi) {
  if (!(mm >= 0)) return false;
  switch (language) {
    case ThermalLanguage::kTspl:
      return mm <= kTsplMaxGapMm;
    case ThermalLanguage::kEpl: {
      const int dots = mm_to_dots(mm, dpi);
      return dots == 0 || (dots >= epl_min_gap_dots(dpi) && dots <= kEplMaxGapDots);
    }
    case ThermalLanguage::kZpl:
    case ThermalLanguage::kEscPos:
      return false;
  }
  return false;
}

std::string gap_range_text(ThermalLanguage language, int dpi) {
  char text[64];
  switch (language) {
    case ThermalLanguage::kTspl:
      std::snprintf(text, sizeof text, "0 to %.1f mm", kTsplMaxGapMm);
      return text;
    case ThermalLanguage::kEpl:
      std::snprintf(text, sizeof text, "0, or %.1f to %.1f mm", epl_min_gap_dots(dpi) * 25.4 / dpi,
                    kEplMaxGapDots * 25.4 / dpi);
      return text;
    case ThermalLanguage::kZpl:
    case ThermalLanguage::kEscPos:
      break;
  }
  return "";
}

bool dpi_supported(ThermalLanguage language, int dpi) {
  if (dpi != 203 && dpi != 300 && dpi != 600) return false;
  // EPL2's printers have 203 and 300 dpi heads (Q's gap range is given for those alone).
  return language != ThermalLanguage::kEpl || dpi != 600;
}

LabelGeometry label_geometry(const LabelSettings& settings, int image_width, int image_height) {
  LabelGeometry g;
  g.x = mm_to_dots(settings.offset_x_mm, settings.dpi);
  g.y = mm_to_dots(settings.offset_y_mm, settings.dpi);
  g.width = settings.width_mm > 0 ? mm_to_dots(settings.width_mm, settings.dpi) : g.x + image_width;
  g.height =
      settings.height_mm > 0 ? mm_to_dots(settings.height_mm, settings.dpi) : g.y + image_height;
  g.width = std::max(g.width, 1);
  g.height = std::max(g.height, 1);
  g.fits = g.x + image_width <= g.width && g.y + image_height <= g.height;
  return g;
}

RasterView clip_to_stock(const RasterView& image, const LabelGeometry& geometry) {
  RasterView v = image;
  v.width = std::clamp(geometry.width - geometry.x, 0, image.width);
  v.height = std::clamp(geometry.height - geometry.y, 0, image.height);
  return v;
}

void append_number(std::string& out, long value) {
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : value;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) out += '-';
  while (n > 0) out += digits[--n];
}

void append_image_head(std::string& out, const LabelGeometry& geometry, size_t bytes, int rows) {
  append_number(out, geometry.x);
  out += ',';
  append_number(out, geometry.y);
  out += ',';
  append_number(out, static_cast<long>(bytes));
  out += ',';
  append_number(out, rows);
}

void append_rows_ink_as_zero(std::string& out, const RasterView& image, size_t bytes) {
  const uint8_t mask = last_byte_mask(image.width);
  const size_t at = out.size();
  out.resize(at + bytes * image.height);
  char* p = out.data() + at;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.row(y);
    for (size_t i = 0; i + 1 < bytes; ++i) *p++ = static_cast<char>(~row[i]);
    *p++ = static_cast<char>(~(row[bytes - 1] & mask));
  }
}

void encode_label(const LabelSettings& settings, const RasterView& image, std::string& out) {
  const LabelGeometry geometry = label_geometry(settings, image.width, image.height);
  const RasterView shown = clip_to_stock(image, geometry);
  switch (settings.language) {
    case ThermalLanguage::kZpl:
      encode_zpl(settings, geometry, shown, out);
      break;
    case ThermalLanguage::kTspl:
      encode_tspl(settings, geometry, shown, out);
      break;
    case ThermalLanguage::kEpl:
      encode_epl(settings, geometry, shown, out);
      break;
    case ThermalLanguage::kEscPos:
      encode_escpos(settings, geometry, shown, out);
      break;
  }
}

}  // namespace mokview
