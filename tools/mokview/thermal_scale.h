// The print stream's dots (160 across, 120 down per inch) as a thermal printer's dots: nearest
// neighbour by the ratio of the resolutions, so that each stream dot column and row becomes one
// or more whole printer dots, spread evenly, and any run of stream dots keeps its size on paper
// within one printer dot.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mokview/thermal_raster.h"

namespace mokview {

// The print stream's resolution in dots per inch.
constexpr int kStreamDpiX = 160;
constexpr int kStreamDpiY = 120;
// The printer resolutions the scaler takes: above the stream's in both directions, and at most
// four printer dots to a stream dot.
constexpr int kMinPrinterDpi = 161;
constexpr int kMaxPrinterDpi = 640;

// The printer dots that `source` stream dots cover at `printer_dpi` when the stream has
// `source_dpi`: the printer dots whose nearest stream dot, (i + 0.5) * source_dpi / printer_dpi
// rounded down, lies among them.
int printer_dots(int source, int source_dpi, int printer_dpi);

class DotScaler {
 public:
  // Maps for printer_dpi (kMinPrinterDpi to kMaxPrinterDpi) in both directions.
  explicit DotScaler(int printer_dpi);

  int dpi() const { return dpi_; }
  // Writes `source` (stream dots) scaled into `out`, which is resized to
  // printer_dots(source.width, kStreamDpiX, dpi) x printer_dots(source.height, kStreamDpiY, dpi).
  void scale(const RasterView& source, Raster& out) const;

 private:
  int dpi_;
  int period_ = 1;                // source bytes after which the column widths repeat
  std::vector<uint8_t> bits_;     // per phase: printer dots from one source byte
  std::vector<uint32_t> expand_;  // per phase and byte value: those dots, right-aligned
};

}  // namespace mokview
