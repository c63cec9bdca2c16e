// One label for a thermal label printer: the settings a label carries, each language's range for
// them, where the image lies on the stock, and the commands of one label in ZPL II, TSPL, EPL2
// or ESC/POS, each drawing the whole label as one raster image in its graphics command.
#pragma once
#include <optional>
#include <string>

#include "tools/mokview/thermal_raster.h"
#include "tools/mokview/thermal_settings.h"

namespace mokview {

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
// The gaps gap_in_range() takes, for messages: "0 to 25.4 mm"; "" where the language has none.
std::string gap_range_text(ThermalLanguage language, int dpi);
// Whether the language's printers come in `dpi` (203, 300 or 600 dots per inch).
bool dpi_supported(ThermalLanguage language, int dpi);

LabelGeometry label_geometry(const LabelSettings& settings, int image_width, int image_height);

// Appends the commands of one label holding `image` (printer dots, 1 = ink) to `out`. The
// settings must have passed the checks above; an image that does not fit is clipped to the
// stock.
void encode_label(const LabelSettings& settings, const RasterView& image, std::string& out);

}  // namespace mokview
