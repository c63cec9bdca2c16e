// A small renderer of print-port streams for the barcode tests: draws the graphics bands at the
// dot rows that the line feeds reach and writes the sheet as a PNM image.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The printer codes the stream was written with (the defaults: ESC T with 2 digits, ESC I with
// 4 digits of dot columns).
struct StreamCodes {
  int feed_digits = 2;
  int column_digits = 4;
};

struct BandImage {
  int width = 0;              // dot columns
  int height = 0;             // dot rows
  std::vector<uint8_t> dots;  // 1 printed, row by row
  int bands = 0;              // graphics bands seen
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dots[y * width + x] != 0;
  }
};

// Parses the bytes as the device receives them (13 10 read as one line feed).
BandImage render_bands(const std::string& stream, const StreamCodes& codes = {});

// Binary graymap (P5), each dot scale_x by scale_y pixels, inside a white margin.
bool write_pnm(const BandImage& image, const std::string& path, int scale_x, int scale_y,
               int margin);
