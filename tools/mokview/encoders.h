// Sheets as image files: PNG (1-bit grey), PBM (raw, P4) and one PDF of all sheets.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tools/mokview/page_image.h"

namespace mokview {

// A PNG of the sheet: 1-bit greyscale, white paper, black ink; pixels per metre from the dots
// per inch so that viewers know the real size.
std::string encode_png(const PageImage& page, double dpi_x, double dpi_y);

// A raw PBM (P4) of the sheet: 1 is ink.
std::string encode_pbm(const PageImage& page);

// Writes a PDF one sheet at a time: each page holds one 1-bit image of the sheet (FlateDecode),
// scaled to the sheet's real size.
class PdfWriter {
 public:
  // The page size in points comes from the image size and the dots per inch.
  PdfWriter(std::FILE* out, double dpi_x, double dpi_y);
  // Each writes its part of the file and returns false once any write has failed: begin the
  // header and the catalogue, add_page one page with its content and image.
  bool begin();
  bool add_page(const PageImage& page);
  bool finish();  // the page tree, the cross-reference table and the trailer

 private:
  bool write(const std::string& bytes);
  void start_object(int number);

  std::FILE* out_;
  double dpi_x_;
  double dpi_y_;
  long offset_ = 0;
  std::vector<long> offsets_;  // per object number - 1
  std::vector<int> pages_;
  bool ok_ = true;
};

}  // namespace mokview
