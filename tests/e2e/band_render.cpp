// Print-stream renderer for the barcode tests.
#include "tests/e2e/band_render.h"

#include <cstdio>

namespace {

constexpr int kBandDots = 16;
constexpr int kCharacterDots = 16;  // a character cell is as wide as 16 dot columns

// Grows the image just far enough to hold the dot, so its size follows the farthest printed dot,
// not blank columns. A new width changes the row stride, hence the copy dot by dot.
void set_dot(BandImage& image, int x, int y) {
  if (x < 0 || y < 0) return;
  if (x >= image.width || y >= image.height) {
    int width = x >= image.width ? x + 1 : image.width;
    int height = y >= image.height ? y + 1 : image.height;
    std::vector<uint8_t> grown(static_cast<size_t>(width) * height, 0);
    for (int r = 0; r < image.height; ++r) {
      for (int c = 0; c < image.width; ++c) grown[r * width + c] = image.dots[r * image.width + c];
    }
    image.dots.swap(grown);
    image.width = width;
    image.height = height;
  }
  image.dots[static_cast<size_t>(y) * image.width + x] = 1;
}

// Reads `digits` decimal digits (a leading minus allowed) at `at`; returns false when short.
bool read_number(const std::string& s, size_t& at, int digits, int* value) {
  if (at + digits > s.size()) return false;
  int v = 0;
  bool negative = false;
  for (int i = 0; i < digits; ++i) {
    char c = s[at + i];
    if (c == '-' && i == 0) {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
    }
  }
  at += digits;
  *value = negative ? -v : v;
  return true;
}

}  // namespace

BandImage render_bands(const std::string& device_bytes, const StreamCodes& codes) {
  // What the engine wrote: the port turned every 10 into 13 10.
  std::string s;
  s.reserve(device_bytes.size());
  for (size_t i = 0; i < device_bytes.size(); ++i) {
    // Undone before parsing because mask bytes of 10 were expanded too, while the column counts
    // are for the bytes before that. A mask pair 13 10 arrives as 13 13 10 and loses only one 13.
    if (device_bytes[i] == '\r' && i + 1 < device_bytes.size() && device_bytes[i + 1] == '\n') {
      continue;
    }
    s += device_bytes[i];
  }

  BandImage image;
  int x = 0;
  int y = 0;
  int feed = 20;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i++]);
    if (b == 27 && i < s.size()) {
      char command = s[i++];
      if (command == 'T') {
        int value;
        // Ends the whole parse; what was drawn so far is returned.
        if (!read_number(s, i, codes.feed_digits, &value)) break;
        feed = value;
      } else if (command == 'I') {
        int columns;
        if (!read_number(s, i, codes.column_digits, &columns)) break;
        for (int c = 0; c < columns && i + 1 < s.size(); ++c, i += 2) {
          // The low byte comes first and bit 0 is the top dot: bytes 255, 15 print the top 12
          // dots.
          unsigned mask = static_cast<unsigned char>(s[i]) |
                          static_cast<unsigned>(static_cast<unsigned char>(s[i + 1])) << 8;
          for (int j = 0; j < kBandDots; ++j) {
            if ((mask >> j) & 1) set_dot(image, x + c, y + j);
          }
        }
        x += columns;
        ++image.bands;
      }
    } else if (b == '\r') {
      x = 0;
    } else if (b == '\n') {
      // Leaves x alone; only a separate 13 returns it to 0. After a feed of 12 the next band
      // overlaps the last by 4 rows, and their dots merge.
      y += feed;
    } else if (b == '\f') {
      y += kBandDots;
    } else if (b >= 0x20) {
      // Text is not drawn, it only moves x.
      x += kCharacterDots;
    }
  }
  return image;
}

bool write_pnm(const BandImage& image, const std::string& path, int scale_x, int scale_y,
               int margin) {
  // The margin is in pixels and is not scaled.
  const int width = image.width * scale_x + 2 * margin;
  const int height = image.height * scale_y + 2 * margin;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P5\n%d %d\n255\n", width, height);
  std::vector<unsigned char> row(static_cast<size_t>(width));
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      int dx = px - margin;
      int dy = py - margin;
      // The signs are tested before dividing: with scale 2, -1 / 2 is 0 and would smear the first
      // dot column into the margin.
      bool dot = dx >= 0 && dy >= 0 && image.at(dx / scale_x, dy / scale_y);
      row[px] = dot ? 0 : 255;
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  // Closing flushes the buffered rows, so a write failing there gives false.
  return std::fclose(f) == 0;
}
