// Sheets as image files: PNG (1-bit grey), PBM (raw, P4) and one PDF of all sheets.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "render/page_image.h"

namespace mokview {

// A PNG of the sheet: 1-bit greyscale, white paper, black ink; pixels per metre from the dots
// per inch so that viewers know the real size.
std::string encode_png(const render::PageImage& page, double dpi_x, double dpi_y);

// A raw PBM (P4) of the sheet: 1 is ink.
std::string encode_pbm(const render::PageImage& page);

// The image data of a sheet as a PDF page holds it: the rows, 1 for ink, in a zlib stream.
std::string encode_pdf_image(const render::PageImage& page);

// A paper size in points, portrait.
struct Paper {
  double width = 0;
  double height = 0;
};
constexpr Paper kA4{595.28, 841.89};  // 210 x 297 mm
constexpr Paper kLetter{612, 792};    // 8.5 x 11 inches

// Writes a PDF one sheet at a time: each page holds one 1-bit image of the sheet (FlateDecode),
// scaled to the sheet's real size.
class PdfWriter {
 public:
  // The page size in points comes from the image size and the dots per inch.
  PdfWriter(std::FILE* out, double dpi_x, double dpi_y);
  // Pages of this paper instead of the sheet's size: the paper is turned to landscape when that
  // needs less scaling, the sheet keeps its real size where it fits and is scaled down, keeping
  // its aspect, where it does not; it lies in the paper's top left corner.
  void set_paper(Paper paper) { paper_ = paper; }
  // Each writes its part of the file and returns false once any write has failed: begin the
  // header and the catalogue, add_page one page with its content and image.
  bool begin();
  bool add_page(const render::PageImage& page);
  // A page from the sheet's size in dots and its encode_pdf_image() data.
  bool add_image_page(int width, int height, const std::string& data);
  bool finish();  // the page tree, the cross-reference table and the trailer

 private:
  bool write(const std::string& bytes);
  void start_object(int number);

  std::FILE* out_;
  double dpi_x_;
  double dpi_y_;
  Paper paper_;  // width 0: the sheet's own size
  long offset_ = 0;
  std::vector<long> offsets_;  // per object number - 1
  std::vector<int> pages_;
  bool ok_ = true;
};

}  // namespace mokview
